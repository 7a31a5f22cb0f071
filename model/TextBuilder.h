#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>

// A text written piece by piece into room made ahead of the pieces, for output made of many
// small pieces (the rows of a listing): a Qt append or resize for each piece costs more than
// the piece itself. Until Finish(), or the builder's end, the text holds room after what was
// written, so nothing else may write to it in between.
class TTextBuilder {
public:
    // Writes on after what `text` holds.
    explicit TTextBuilder(QString& text) : text_(text), end_(text.size()), room_(0) {}
    ~TTextBuilder() { Finish(); }
    TTextBuilder(const TTextBuilder&) = delete;
    TTextBuilder& operator=(const TTextBuilder&) = delete;

    // Where the next `count` characters go.
    QChar* Room(qsizetype count) {
        if (end_ + count > room_) {
            text_.resize(end_ + count + kSpare);
            data_ = text_.data();
            room_ = text_.size();
        }
        QChar* const at = data_ + end_;
        end_ += count;
        return at;
    }
    void Append(QStringView text) { std::copy(text.begin(), text.end(), Room(text.size())); }
    void Append(QChar c) { *Room(1) = c; }
    // `count` times `c`; nothing when `count` is not above 0.
    void Fill(qsizetype count, QChar c) {
        if (count > 0) {
            std::fill_n(Room(count), count, c);
        }
    }

    // What is written, as a view.
    QStringView Written() const { return QStringView(text_).first(end_); }
    qsizetype Size() const { return end_; }
    // Drops what is written after `size`.
    void Truncate(qsizetype size) { end_ = std::min(end_, size); }
    // The text cut to what was written.
    void Finish() {
        text_.truncate(end_);
        room_ = end_;
    }

private:
    // The room made at once beyond a piece: about a row's worth.
    static constexpr qsizetype kSpare = 128;

    QString& text_;
    // Where it is written: the text's own characters, as long as the text holds the room.
    QChar* data_ = nullptr;
    qsizetype end_;
    qsizetype room_;
};
