#pragma once

#include <QString>
#include <QStringList>

namespace lorimund {

// An initialisation file as lines: reading a key finds it in its section, writing one
// replaces its line or adds it at the end of its section, and every other line (other
// sections, keys, comments, blank lines) stays where it was. Section and key names are
// compared without regard to case, as the private-profile functions do.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString &text);

    // The key's value with blanks trimmed, cut to maxLength characters; nullopt-like:
    // present tells whether the key is there.
    QString value(const QString &section, const QString &key, bool *present = nullptr, int maxLength = 499) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // The whole file, CR LF after every line.
    QString text() const;

private:
    // Index of the section's header line, or -1.
    qsizetype findSection(const QString &section) const;
    // Index of the key's line within the section that starts at header, or -1; end is
    // set behind the section's last non-blank line.
    qsizetype findKey(qsizetype header, const QString &key, qsizetype *end) const;

    QStringList lines_;
};

} // namespace lorimund
