#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>

// A text written piece by piece into room made ahead of the pieces, for output made of many
// small pieces (the rows of a listing): a Qt append or resize for each piece costs more than
// the piece itself. Until Finish(), or the builder's end, the text holds room after what was
// written, so nothing else may write to it in between. `Text` is a QString of
// QChars or a QByteArray of bytes, `View` its view.
template <typename Text, typename Unit, typename View>
class TBuilder {
public:
    // Writes on after what `text` holds.
    explicit TBuilder(Text& text) : text_(text), end_(text.size()), room_(0) {}
    ~TBuilder() { Finish(); }
    TBuilder(const TBuilder&) = delete;
    TBuilder& operator=(const TBuilder&) = delete;

    // Where the next `count` units go.
    Unit* Room(qsizetype count) {
        if (end_ + count > room_) {
            text_.resize(end_ + count + kSpare);
            data_ = text_.data();
            room_ = text_.size();
        }
        Unit* const at = data_ + end_;
        end_ += count;
        return at;
    }
    void Append(View text) { std::copy(text.begin(), text.end(), Room(text.size())); }
    void Append(Unit c) { *Room(1) = c; }
    // `count` times `c`; nothing when `count` is not above 0.
    void Fill(qsizetype count, Unit c) {
        if (count > 0) {
            std::fill_n(Room(count), count, c);
        }
    }

    // What is written, as a view.
    View Written() const { return View(text_).first(end_); }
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

    Text& text_;
    // Where it is written: the text's own units, as long as the text holds the room.
    Unit* data_ = nullptr;
    qsizetype end_;
    qsizetype room_;
};

// UTF-16 text: the lines a command prints.
class TTextBuilder : public TBuilder<QString, QChar, QStringView> {
public:
    using TBuilder::TBuilder;
};

// Bytes: a list written as UTF-8 as it is made, without a text to convert at the end.
class TByteBuilder : public TBuilder<QByteArray, char, QByteArrayView> {
public:
    using TBuilder::TBuilder;
};

// A number that is never negative (a slot's own, a setting's value) in decimal digits, held in
// place without a text of its own: as UTF-16 (`Char` char16_t, `TView` QStringView) or as bytes
// (char, QByteArrayView).
template <typename Char, typename TView>
class TBasicDecimal {
public:
    explicit TBasicDecimal(int value) {
        // From the last digit back.
        Char* first = digits_.data() + digits_.size();
        unsigned rest = unsigned(value);
        do {
            *--first = Char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        first_ = first;
    }

    TView View() const { return TView(first_, digits_.data() + digits_.size()); }

private:
    std::array<Char, 10> digits_;
    const Char* first_ = nullptr;
};
using TDecimal = TBasicDecimal<char16_t, QStringView>;
using TDecimalBytes = TBasicDecimal<char, QByteArrayView>;
