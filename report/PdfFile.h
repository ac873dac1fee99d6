#pragma once
// A PDF file written whole or not at all: the printer writes a new file beside the target, which
// replaces the target only once it is complete. A print that fails or is stopped leaves an
// existing file of that name as it was, and leaves no new file behind.

#include <QString>

class QPrinter;

namespace zo::report {

class WholePdfFile {
public:
    WholePdfFile() = default;
    // Removes the new file unless it was put in place.
    ~WholePdfFile();
    WholePdfFile(const WholePdfFile&) = delete;
    WholePdfFile& operator=(const WholePdfFile&) = delete;

    // Points the printer (not yet painted on) at a new file beside target; false, with error()
    // set, when no file can be made there.
    bool begin(QPrinter* printer, const QString& target);
    // Once the printer's painter has ended: checks that the new file is whole and puts it in
    // place of the target; false, with error() set and the target unchanged, otherwise.
    bool commit();
    const QString& error() const { return m_error; }

private:
    QString m_target;
    QString m_temp;
    QString m_error;
};

} // namespace zo::report
