#pragma once

#include <QString>
#include <QStringView>

// A line of columns as the commands print them, written straight into one text: each column
// padded with blanks to its width (a longer text keeps all of it), two blanks between columns.
// A line made of a text per column, padded, joined and cut, cost more than the rest of `show`.
class TColumns {
public:
    // Room for the widest line of `show` and `diff`, so that the line is made once.
    TColumns() { line_.reserve(96); }

    // `text`, then blanks up to `width`.
    TColumns& Left(QStringView text, qsizetype width = 0);
    // Blanks up to `width`, then `text`.
    TColumns& Right(QStringView text, qsizetype width);
    // The two blanks between columns.
    TColumns& Gap();

    // The line as it is, taken out.
    QString Text() { return std::move(line_); }
    // The line without its trailing blanks, taken out.
    QString Line();

private:
    void Pad(qsizetype blanks);

    QString line_;
};
