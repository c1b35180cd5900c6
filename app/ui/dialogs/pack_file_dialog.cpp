#include "app/ui/dialogs/pack_file_dialog.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>

namespace tocko::ui {

QCoro::Task<QStringList> choosePackFiles(QWidget* parent) {
    QPointer<QFileDialog> dialog = new QFileDialog(parent->window(), QStringLiteral("Import custom pack"),
                                                   QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    dialog->setObjectName(QStringLiteral("pack-file-dialog"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters({QString::fromLatin1(kPackFileFilter), QString::fromLatin1(kForeignPackFileFilter)});
    // Qt's own dialog on every desktop: the same keyboard path everywhere, file name field first.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->open();
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setFocus();
    auto finished = qCoro(dialog.data(), &QDialog::finished);
    const int result = co_await std::move(finished);
    if (!dialog) co_return {};
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted) co_return {};
    co_return files;
}

}  // namespace tocko::ui
