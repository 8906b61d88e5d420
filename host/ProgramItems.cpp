// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramItems.h"

#include "Launcher.h"
#include "core/ToolProfile.h"
#include "suite/ErrorBox.h"
#include "suite/QtText.h"

#include <QMenu>

namespace tavrix {

void addProgramItems(QMenu* menu, QWidget* owner, const std::string& executableDirectory,
                     const QString& nameSuffix)
{
    for (const ProgramItem& item : kProgramItems) {
        QAction* action = menu->addAction(QLatin1Char('&') + ui::toQString(item.word));
        action->setObjectName(ui::toQString(item.program) + nameSuffix);
        QObject::connect(action, &QAction::triggered, owner,
                         [owner, executableDirectory, program = item.program] {
                             ui::guarded(owner, [&] { launchProgram(program, executableDirectory); });
                         });
    }
}

} // namespace tavrix
