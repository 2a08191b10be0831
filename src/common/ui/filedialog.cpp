#include "common/ui/filedialog.h"

#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>

namespace shopdesk {

namespace {

// The columns of Qt's file model.
enum FileColumn { FileName, FileSize, FileType, FileDate };

// Sizes and dates written in the default locale.
class LocaleTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case FileSize:
            return files->isDir(file) ? QString() : QLocale().formattedDataSize(files->size(file));
        case FileDate: {
            const QDateTime changed = files->lastModified(file);
            return changed.isValid() ? QLocale().toString(changed, QLocale::ShortFormat) : QString();
        }
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

class ChineseFolders : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() && !info.isRoot() ? QStringLiteral("文件夹") : QFileIconProvider::type(info);
    }
};

} // namespace

QString runFileDialog(QWidget *owner, const QString &title, const QString &path, const QString &qtFilter,
                      QFileDialog::AcceptMode mode)
{
    // Outlives the dialog, whose file model asks it from its own thread.
    ChineseFolders folders;
    // Qt's own dialog everywhere: a desktop's dialog would bypass the
    // settings below.
    QFileDialog dialog(owner, title, path, qtFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setIconProvider(&folders);
    dialog.setProxyModel(new LocaleTexts(&dialog));
    dialog.resize(720, 440);
    // The name takes the room the others leave; they fit their texts.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(FileName, QHeaderView::Stretch);
        for (int column : {FileSize, FileType, FileDate})
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace shopdesk
