#include "ui/NumberTextGuard.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

#include "model/DirectoryEditing.h"
#include "ui/TypedCharacter.h"

namespace {

bool NumberCharactersOnly(const QString& text) {
    return std::all_of(text.begin(), text.end(), IsNumberCharacter);
}

QString DraggedText(const QEvent* event) {
    const QMimeData* data = static_cast<const QDropEvent*>(event)->mimeData();
    return data != nullptr ? data->text() : QString();
}

}  // namespace

TNumberTextGuard::TNumberTextGuard(QLineEdit* editor, std::function<void()> beep)
    : QObject(editor), editor_(editor), beep_(std::move(beep)) {
    editor_->installEventFilter(this);
}

bool TNumberTextGuard::Admits(const QString& text) const {
    if (NumberCharactersOnly(text)) {
        return true;
    }
    beep_();
    return false;
}

bool TNumberTextGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Ctrl+V types control character 22, which the key filter refuses; the other paste
            // keys type nothing and paste.
            const auto* key = static_cast<QKeyEvent*>(event);
            return TypedCharacter(*key).isNull() && key->matches(QKeySequence::Paste) &&
                   !Admits(QGuiApplication::clipboard()->text());
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QClipboard* clipboard = QGuiApplication::clipboard();
            return mouse->button() == Qt::MiddleButton && clipboard->supportsSelection() &&
                   !Admits(clipboard->text(QClipboard::Selection));
        }
        case QEvent::ContextMenu:
            ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // Refused text is not offered a place to drop, so no drop of it follows; the drag
            // shows the refusal, and no beep sounds while the user is still dragging.
            if (!NumberCharactersOnly(DraggedText(event))) {
                event->ignore();
                return true;
            }
            return false;
        case QEvent::InputMethod:
            return !Admits(static_cast<QInputMethodEvent*>(event)->commitString());
        default:
            return false;
    }
}

// The editor's own menu, with its Paste judged first. The item is known by the text the editor
// gives it (translated as the editor translates it, the shortcut after a tab); whatever way the
// editor connected it, every connection of the item to the editor goes.
void TNumberTextGuard::ShowContextMenu(const QPoint& globalPos) {
    QMenu* menu = editor_->createStandardContextMenu();
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
            QObject::disconnect(action, nullptr, editor_, nullptr);
            connect(action, &QAction::triggered, this, &TNumberTextGuard::PasteFromMenu);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void TNumberTextGuard::PasteFromMenu() {
    if (Admits(QGuiApplication::clipboard()->text())) {
        editor_->paste();
    }
}
