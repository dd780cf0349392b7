// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace wl {

// The text of the settings file: the INI file that QSettings keeps for the application
// and section names, read and edited line by line.
//
// It is written the way QSettings writes it (the same escapes for keys and values), so
// either can read what the other wrote. An edit changes the lines of one key and no
// other: lines it does not own (comments, other sections, anything a user typed) stay
// as they are, which QSettings, rewriting the whole file, would not keep. Keys match
// without regard to letter case, since a hand-edited file may spell them any way.
class IniText {
public:
    // CR LF, LF and a lone CR all end a line, as in every INI reader.
    explicit IniText(const QByteArray& bytes);

    // The value of key in the top section ([General]); a key typed twice by hand gives
    // the later line, as in any INI reader. Nothing when the key is not there.
    std::optional<QString> value(const QString& key) const;
    // Replaces every entry of key with one line holding text (where the first one was),
    // or adds it to the top section, which is made when the file has none.
    void set(const QString& key, const QString& text);
    // The text to store, each line ended with LF.
    QByteArray bytes() const;

private:
    // One entry of the top section.
    struct Entry {
        qsizetype line;
        QString key;
        qsizetype valueStart;  // in the line's text, just after the '='
    };

    // The entries whose key matches, in file order.
    QList<qsizetype> find(const QString& key) const;

    QList<QByteArray> m_lines;
    QList<Entry> m_entries;
    // Where a new entry goes: after the last line of the top section, or -1 when the
    // file has no top section of its own yet.
    qsizetype m_insertAt = -1;
};

}  // namespace wl
