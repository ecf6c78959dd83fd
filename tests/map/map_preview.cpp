// A test-only way to open the project map until the navigator opens it:
//   map-preview PROJECT.vbp COMPONENT "Sub Procedure()"
// The map opens as the navigator's project-map command would open it; after
// it hid itself it opens again (as the navigator's next command does) until
// it is closed. What the map hands back is printed on stdout.
#include <map/frmmap.h>

#include <addin/sharedstate.h>
#include <vbide/projectfiles.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: map-preview PROJECT COMPONENT [PROCEDURE-LINE]\n");
        return 2;
    }
    vbide::VBE vbe;
    if (!vbide::loadProjectOrGroup(vbe, args[1])) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(args[1]));
        return 1;
    }
    map::frmMap map;
    map.Display(vbe.ActiveVBProject()->VBComponents(), args[2], args.value(3));
    while (addin::bMapHidden) {
        std::printf("hidden; search \"%s\" scope %d\n", qPrintable(map.sSearch), map.nSearchScope);
        std::fflush(stdout);
        addin::bMapHidden = false;
        map.sSearch.clear();
        // The navigator's next project-map command comes later.
        QEventLoop pause;
        QTimer::singleShot(1500, &pause, &QEventLoop::quit);
        pause.exec();
        map.Show(forms::vbModal);
    }
    return 0;
}
