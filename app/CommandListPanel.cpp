/*
 * Builds a vertical column of flat buttons, one per action passed in, copying each action's icon,
 * text, native shortcut and enabled state at construction; later changes to an action do not reach
 * its row. A click first dismisses the panel through the presenter and only then triggers the
 * action on a later event-loop turn, so an action that presents a panel of its own finds the
 * presenter free.
 */
#include "app/CommandListPanel.h"

#include "platform/ui/Presenter.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

CommandListPanel::CommandListPanel(const QString& title, const QList<QAction*>& commands, QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(title);
    setObjectName("commandListPanel");
    setStyleSheet(R"(
#commandRow { color: #e8eaee; background: transparent; border: none; border-radius: 8px;
              padding: 6px 10px; text-align: left; font-size: 15px; }
#commandRow:hover { background: rgba(255, 255, 255, 22); }
#commandRow:pressed { background: rgba(61, 139, 253, 110); }
#commandRow:disabled { color: #6b717c; }
)");
    // The height grows with the row count: 52 points per row plus 60, so five commands ask for 300
    // × 320.
    setProperty("preferredContentSize", QSizeF(300, 52.0 * double(commands.size()) + 60));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    for (QAction* a : commands) {
        auto* row = new QToolButton(this);
        row->setObjectName("commandRow");
        row->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        row->setIcon(a->icon());
        row->setIconSize(QSize(26, 26));
        QString text = a->text();
        if (!a->shortcut().isEmpty())
            text += "    " + a->shortcut().toString(QKeySequence::NativeText);
        row->setText(text);
        row->setEnabled(a->isEnabled());
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->setMinimumHeight(46);
        row->setCursor(Qt::PointingHandCursor);
        // A QPointer, so a command deleted between the click and the timer firing is skipped; as
        // the timer's context object it also cancels the queued call if the action is gone.
        QPointer<QAction> command = a;
        connect(row, &QToolButton::clicked, this, [this, command] {
            Presenter::dismissPanel(this);
            QTimer::singleShot(0, command, [command] {
                if (command)
                    command->trigger();
            });
        });
        column->addWidget(row);
    }
    column->addStretch(1);
}
