#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

// What a message about the user's data says besides its kind: the values it names, kept apart
// from any language, so that each face words the same finding in its own (wording/Wording.h).

// A text from the user's data quoted in a message: its start, and how long the whole text is.
// A long text is cut to its start so that a message stays short; a cell can be megabytes long.
struct TExcerpt {
    QString Start;
    qsizetype Length = 0;

    bool IsCut() const { return Length > Start.size(); }
    // `text` itself when it holds at most `limit` characters, otherwise its first `limit`.
    static TExcerpt Of(QStringView text, qsizetype limit);

    friend bool operator==(const TExcerpt&, const TExcerpt&) = default;
};

// A column of a CSV list, named by its heading, or by its place when it has none.
struct TColumnHeading {
    int Column = 0;  // counted from 1
    std::optional<TExcerpt> Heading;

    friend bool operator==(const TColumnHeading&, const TColumnHeading&) = default;
};

// A count or a figure, a text shown as it is, a quoted text, or a list of columns.
using TMessageArgument = std::variant<qint64, QString, TExcerpt, QList<TColumnHeading>>;
using TMessageArguments = QList<TMessageArgument>;
