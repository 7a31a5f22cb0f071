#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

// Holds the number editor to the characters a number may hold for text that arrives other than
// by a typed key (which the window's key filter judges): pasted through the context menu, a
// paste key such as Shift+Insert or the middle button, dropped, or committed by an input
// method. Such text goes in whole when every character is one a number may hold; otherwise it
// is refused whole with the beep, as a refused key is. Dropping only the refused characters
// could change the number: "+39 347 ..." would become a national number.
class TNumberTextGuard : public QObject {
public:
    TNumberTextGuard(QLineEdit* editor, std::function<void()> beep);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when `text` may go in; beeps when it may not.
    bool Admits(const QString& text) const;
    void ShowContextMenu(const QPoint& globalPos);
    void PasteFromMenu();

    QLineEdit* editor_;
    std::function<void()> beep_;
};
