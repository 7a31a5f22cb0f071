#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include "file/InputFile.h"
#include "model/MessageArguments.h"
#include "texts/MessageKinds.h"

// Something in a ".dat" file that this program never writes (its kinds: texts/MessageKinds.h):
// the window still loads such a file, but what it loads is not what the file seems to say.
struct TDatFinding {
    int FirstLine = 0;  // counted from 1; 0: the file as a whole
    int LastLine = 0;   // the same problem on every line from FirstLine to here
    TDatProblem Problem = TDatProblem::LineCount;
    TMessageArguments Arguments;

    friend bool operator==(const TDatFinding&, const TDatFinding&) = default;
};

// Checks a configuration file's bytes against the layout this program writes (ConfigFormat): CR
// LF after every line, the header lines and one record per slot, each header line one character
// in its range, records of the record width whose number fields hold only digits, '*' and
// blanks, and no end-of-file mark. The same problem on consecutive lines is one finding.
QList<TDatFinding> CheckDat(QByteArrayView bytes);

// CheckDat on the start of a file as InputFile read it: when the file went on past the limit,
// its last line is not judged by its end nor the lines by their count (unless too many), and
// the cut is one more finding.
QList<TDatFinding> CheckDatStart(const InputFile::TStart& start);

// CheckDatStart on the file at `path`, read without waiting (anything but a regular file is
// refused) and only as far as ConfigFormat::ReadLimit. Raises TError with the path in front when
// the file cannot be read.
QList<TDatFinding> CheckDatFile(const QString& path);

// The lines of a finding as "12" or "44-1043"; empty for the file as a whole.
QString FindingLines(const TDatFinding& finding);
