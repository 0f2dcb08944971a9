#pragma once
#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QAction;

// A list of commands, one row each with its icon, title and shortcut. A row
// closes the panel and then runs its command (which may open a panel of its
// own). The phone layout's "More" button shows the commands its bars have no
// room for.
class CommandListPanel : public QWidget {
    Q_OBJECT
public:
    CommandListPanel(const QString& title, const QList<QAction*>& commands, QWidget* parent = nullptr);
};
