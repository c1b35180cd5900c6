#include "app/ui/dialogs/pack_file_dialog.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>

namespace tocko::ui {

QCoro::Task<std::optional<QString>> choosePackFile(QWidget* parent) {
    QPointer<QFileDialog> dialog = new QFileDialog(parent->window(), QStringLiteral("Import custom pack"),
                                                   QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    dialog->setObjectName(QStringLiteral("pack-file-dialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QString::fromLatin1(kPackFileFilter));
    // Qt's own dialog on every desktop: the same keyboard path everywhere, file name field first.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->open();
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setFocus();
    auto finished = qCoro(dialog.data(), &QDialog::finished);
    const int result = co_await std::move(finished);
    if (!dialog) co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty()) co_return std::nullopt;
    co_return files.front();
}

}  // namespace tocko::ui
