// Writes VB6 projects shaped like real ones for the loader benchmarks: forms with .frx
// companions and nested designer blocks (frames, menus, font blocks, control arrays),
// classes, standard modules and a user control with its .ctx; code with comments,
// strings, continuation lines, member attributes and procedures of mixed sizes.
#pragma once

#include <QString>
#include <QStringList>

namespace benchproject {

struct Shape {
    int files = 205;      // component files
    int lines = 140000;   // about this many lines in all component files
    double formShare = 0.4;
};

// files component files as dense as the large project of 800 (727,000 lines).
inline Shape largeProjectShape(int files)
{
    Shape shape;
    shape.files = files;
    shape.lines = files * 727000 / 800;
    return shape;
}

struct Written {
    QString projectFile;
    QStringList files;    // every file of the project, the .vbp first
    qint64 bytes = 0;     // their size on disk
    qint64 textBytes = 0; // the source files only (no binary companions)
    int lines = 0;        // lines of the source files
};

// A project of shape into folder (which must exist), every file in that one folder.
Written writeRealProject(const QString &folder, const Shape &shape);

// A project of count small forms, each with its .frx, all in folder.
Written writeManyForms(const QString &folder, int count);

} // namespace benchproject
