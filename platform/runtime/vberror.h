#pragma once
// Run-time errors: an exception carrying VB's error number and description.
// Code the original ran under "On Error Resume Next" catches VbError around the
// one call; code that showed Err.Description shows description().
#include <QByteArray>
#include <QString>
#include <exception>

namespace vb {

class VbError : public std::exception {
public:
    // An empty description takes VB's standard text for the number.
    explicit VbError(int number, const QString &description = {});

    int number() const { return m_number; }
    QString description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// VB's standard text for an error number ("Application-defined or
// object-defined error" for numbers it does not know).
QString errorText(int number);

[[noreturn]] void raiseError(int number, const QString &description = {});

// Err.Description of any error caught: a VbError's description, else the
// exception's own text.
QString errorDescription(const std::exception &error);

// Runs one step as "On Error Resume Next" runs a statement: a run-time error
// ends the step and is dropped.
template <class Step>
void ignoringErrors(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace vb
