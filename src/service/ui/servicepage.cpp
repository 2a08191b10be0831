#include "service/ui/servicepage.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/numbertext.h"
#include "common/ui/exportgrid.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/appendrows.h"
#include "db/recordset.h"
#include "db/ui/listviews.h"
#include "common/ui/picturezoomwindow.h"
#include "service/servicelist.h"
#include "service/serviceorders.h"
#include "service/ui/followupwindow.h"
#include "service/ui/materialcostwindow.h"
#include "service/ui/servicesettlementwindow.h"
#include "users/session.h"
#include "users/ui/pageactions.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
const QString closedJob = QStringLiteral("结单");
const QString returnedJob = QStringLiteral("退返");
const QString closedMessage = QStringLiteral("该业务已经被结单！无法继续操作！");
const QString chooseToView = QStringLiteral("请选择需要查看的用户！");
const QString deleteQuestion = QStringLiteral(
    "你确定要删除该数据,删除之前请先查看是否有该客户的购买记录或者维修记录！，否则删除会出现严重的数据无法找到原因！"
    "\r\n请谨慎操作");
const QString previewSection = QStringLiteral("库存预览");
const QString previewKey = QStringLiteral("预览");

QTreeView *detailList(const char16_t *name, RecordTableModel *model, QWidget *parent)
{
    return makeReportList(QString::fromUtf16(name), model, parent);
}
} // namespace

ServicePage::ServicePage(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("业务管理"));
    buildControls();
    pictures_ = new BinaryLoader(session_.db, QStringLiteral("业务"), QStringLiteral("img"), this);
    connect(pictures_, &BinaryLoader::loaded, this, [this](qint64 id, const QByteArray &bytes) {
        QImage image;
        image.loadFromData(bytes);
        showPicture(image);
        emit pictureLoadEnded(id, !image.isNull());
    });
    connect(pictures_, &BinaryLoader::failed, this, [this](qint64 id, const QString &) {
        showPicture(QImage());
        emit pictureLoadEnded(id, false);
    });
    connect(pictures_, &BinaryLoader::dropped, this, [this](qint64 id) { emit pictureLoadEnded(id, false); });
}

ServicePage::~ServicePage() = default;

RecordTableModel *ServicePage::orderModel() const { return orders_; }

void ServicePage::buildControls()
{
    auto *toolbar = named<QToolBar>(QStringLiteral("工具条_业务管理"), this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto action = [](const char16_t *caption, const char16_t *tip, const char16_t *permission,
                           std::function<void()> run) {
        return PageAction{QString::fromUtf16(caption), QString::fromUtf16(tip), QString::fromUtf16(permission),
                          std::move(run)};
    };
    addPageActions(toolbar, session_,
                   {action(u"增加", u"增加业务数据", u"业务新增", [this] { addOrder(); }),
                    action(u"编辑", u"编辑业务数据", u"业务修改", [this] { editOrder(); }),
                    action(u"删除", u"删除业务数据", u"业务删除", [this] { deleteOrder(); }),
                    action(u"费用", u"增加业务费用数据", u"业务费用", [this] { costs(); }),
                    action(u"投访", u"投诉/回访", u"业务投诉", [this] { followUpsAndComplaints(); }),
                    action(u"结单", u"业务结算", u"业务结单", [this] { settle(); }),
                    action(u"查看", u"业务单据查看", u"业务查看", [this] { viewOrder(); }),
                    action(u"导出", u"导出Excel", u"", [this] { exportGrid(); })});

    auto *filterBar = named<QFrame>(QStringLiteral("外形框_业务管理"), this);
    day_ = named<QDateEdit>(QStringLiteral("日期框_业务日期"), filterBar);
    day_->setCalendarPopup(true);
    day_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    day_->setDate(Clock::today());
    display_ = named<QComboBox>(QStringLiteral("组合框_业务显示"), filterBar);
    display_->addItems(serviceDisplayEntries());
    display_->setCurrentIndex(-1);
    display_->setMinimumContentsLength(6);
    searchEntry_ = named<QComboBox>(QStringLiteral("组合框_业务查找"), filterBar);
    searchEntry_->addItems(serviceSearchEntries());
    searchEntry_->setCurrentIndex(-1);
    searchEntry_->setMinimumContentsLength(6);
    searchText_ = named<QLineEdit>(QStringLiteral("编辑框_业务查找条件"), filterBar);
    searchText_->setFixedWidth(120);
    searchText_->setMaxLength(50);
    searchText_->setClearButtonEnabled(true);
    auto *go = named<QPushButton>(QStringLiteral("按钮_业务开始"), QStringLiteral("查询"), filterBar);
    go->setAutoDefault(false);
    auto *filterRow = new QHBoxLayout(filterBar);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(new QLabel(QStringLiteral("时间"), filterBar));
    filterRow->addWidget(day_);
    filterRow->addSpacing(6);
    filterRow->addWidget(new QLabel(QStringLiteral("显示"), filterBar));
    filterRow->addWidget(display_);
    filterRow->addSpacing(6);
    filterRow->addWidget(new QLabel(QStringLiteral("查找"), filterBar));
    filterRow->addWidget(searchEntry_);
    filterRow->addWidget(searchText_);
    filterRow->addWidget(go);

    // Eight actions and the filters do not fit one row of a narrow window.
    auto *topRow = new QHBoxLayout;
    topRow->addWidget(toolbar);
    topRow->addStretch(1);
    auto *filterLine = new QHBoxLayout;
    filterLine->addWidget(filterBar);
    filterLine->addStretch(1);

    orders_ = new ServiceGridModel(this);
    connect(orders_, &RecordTableModel::fillEnded, this, [this](bool whole) { reportUnlessFilled(whole, this); });
    orders_->setColumns(serviceGridColumns(&customerNames_, &employeeNames_));
    grid_ = makeGrid(QStringLiteral("高级表格_业务表"), orders_, this);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);

    costs_ = new RecordTableModel(this);
    costs_->setColumns(serviceCostColumns());
    complaints_ = new RecordTableModel(this);
    complaints_->setColumns(complaintColumns());
    overdue_ = new RecordTableModel(this);
    overdue_->setColumns(overdueColumns(nullptr, nullptr));
    followUps_ = new RecordTableModel(this);
    followUps_->setColumns(followUpColumns());
    details_ = named<QTabWidget>(QStringLiteral("选择夹_业务"), this);
    details_->addTab(detailList(u"超级列表框_费用记录", costs_, details_), QStringLiteral("费用记录"));
    details_->addTab(detailList(u"超级列表框_投诉记录", complaints_, details_), QStringLiteral("投诉记录"));
    details_->addTab(detailList(u"超级列表框_超时提示", overdue_, details_), QStringLiteral("超时提示"));
    details_->addTab(detailList(u"超级列表框_回访记录", followUps_, details_), QStringLiteral("回访记录"));
    details_->setMinimumHeight(150);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(topRow);
    layout->addLayout(filterLine);
    layout->addWidget(grid_, 3);
    layout->addWidget(details_, 2);

    // The picture preview floats over the lower right corner of the grid.
    preview_ = named<QFrame>(QStringLiteral("外形框_业务预览"), this);
    preview_->setFrameShape(QFrame::Box);
    preview_->setAutoFillBackground(true);
    preview_->resize(200, 180);
    previewBox_ = named<QLabel>(QStringLiteral("图片框_业务预览"), preview_);
    previewBox_->setAlignment(Qt::AlignCenter);
    previewBox_->setGeometry(1, 1, 198, 178);
    auto *zoom = named<QToolButton>(QStringLiteral("按钮_预览关闭1"), preview_);
    zoom->setText(QStringLiteral("＋"));
    zoom->setGeometry(200 - 44, 2, 20, 20);
    auto *closeButton = named<QToolButton>(QStringLiteral("按钮_业务关闭"), preview_);
    closeButton->setText(QStringLiteral("×"));
    closeButton->setGeometry(200 - 22, 2, 20, 20);
    preview_->hide();
    previewTimer_ = new QTimer(this);
    previewTimer_->setObjectName(QStringLiteral("时钟_业务预览"));
    previewTimer_->setInterval(1000);

    connect(go, &QPushButton::clicked, this, &ServicePage::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &ServicePage::search);
    connect(display_, &QComboBox::activated, this, &ServicePage::displayChosen);
    connect(day_, &QDateEdit::dateChanged, this, &ServicePage::filterByDay);
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ServicePage::selectionChanged);
    connect(details_, &QTabWidget::currentChanged, this, &ServicePage::tabChosen);
    connect(previewTimer_, &QTimer::timeout, this, &ServicePage::previewTick);
    connect(zoom, &QToolButton::clicked, this, &ServicePage::openZoomWindow);
    connect(closeButton, &QToolButton::clicked, preview_, &QWidget::hide);
    dropControlCharactersInWindow(this);
}

bool ServicePage::hideClosed() const { return display_->currentText().isEmpty(); }

void ServicePage::openPage() { listAll(); }

void ServicePage::listAll()
{
    const int row = selectedRow();
    listShowing(row < 0 ? QString() : orders_->text(row, ServiceNumber));
}

void ServicePage::listShowing(const QString &number)
{
    fillOrders(allOrdersStatement(hideClosed()));
    if (!number.isEmpty())
        selectOrAppendRow(grid_, *orders_, session_.db, ordersNumberedStatement(number), ServiceNumber, number);
}

void ServicePage::displayChosen() { fillOrders(displayStatement(display_->currentText(), day_->date(), hideClosed())); }

void ServicePage::filterByDay() { fillOrders(acceptedOnStatement(day_->date(), hideClosed())); }

void ServicePage::search()
{
    if (searchEntry_->currentIndex() < 0)
        return;
    const Statement statement =
        orderSearchStatement(session_.db, searchEntry_->currentText(), searchText_->text(), hideClosed());
    if (statement.isValid())
        fillOrders(statement);
}

void ServicePage::fillList(RecordTableModel *model, const Statement &statement)
{
    RecordSet rs(session_.db);
    const bool filled = rs.openQuery(statement) && model->fill(rs);
    if (!filled)
        model->clear();
    reportUnlessFilled(filled, this);
}

void ServicePage::fillOrders(const Statement &statement)
{
    // The rest of the rows come while the clerk looks at the first; a failed
    // read is reported when the fill ends.
    orders_->fillInSlices(session_.db, statement);
}

int ServicePage::selectedRow() const
{
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool ServicePage::selectRowWithId(qint64 id)
{
    return selectListRowWhere(grid_, *orders_, ServiceId, QString::number(id));
}

bool ServicePage::selectRowWithNumber(const QString &number)
{
    return selectListRowWhere(grid_, *orders_, ServiceNumber, number);
}

void ServicePage::loadDetails()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString number = orders_->text(row, ServiceNumber);
    switch (details_->currentIndex()) {
    case CostTab: fillList(costs_, costsOfOrderStatement(number)); break;
    case ComplaintTab: fillList(complaints_, complaintsOfOrderStatement(number)); break;
    case FollowUpTab: fillList(followUps_, followUpsOfOrderStatement(number)); break;
    default: break; // the overdue list belongs to no order
    }
}

void ServicePage::listOverdue()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<QStringList> rows;
    const bool whole =
        readOverdueOrders(session_.db, Clock::today(), overdueThresholdHours(session_.settings), &rows);
    overdue_->setRows(std::move(rows));
    QApplication::restoreOverrideCursor();
    reportUnlessFilled(whole, this);
}

void ServicePage::tabChosen(int index)
{
    if (index == OverdueTab)
        listOverdue();
    else
        loadDetails();
}

void ServicePage::selectionChanged()
{
    const int row = selectedRow();
    if (row < 0) {
        previewTimer_->stop();
        preview_->hide();
        pictures_->abandon();
        return;
    }
    loadDetails();
    if (session_.settings.read(previewSection, previewKey).isEmpty())
        return;
    previewCounter_ = 0;
    previewTimer_->start();
    const QRect r = grid_->geometry();
    preview_->move(r.right() - preview_->width() - 20, r.bottom() - preview_->height() - 20);
    previewBox_->setPixmap(QPixmap());
    previewBox_->setText(QStringLiteral("图片读取中..."));
    preview_->show();
    preview_->raise();
    // Loads only while the page is on screen.
    if (isVisible())
        pictures_->request(orders_->text(row, ServiceId).toLongLong());
}

void ServicePage::previewTick()
{
    // A negative setting would never end the preview; it counts as 0.
    const qint64 seconds = qMax<qint64>(0, wholeNumber(parseNumber(session_.settings.read(previewSection, previewKey))));
    if (previewCounter_ != seconds) {
        ++previewCounter_;
        return;
    }
    preview_->hide();
    previewTimer_->stop();
    previewCounter_ = 0;
    pictures_->abandon();
}

void ServicePage::showPicture(const QImage &image)
{
    if (zoomWindow_) {
        zoomWindow_->setImage(image);
        return;
    }
    previewBox_->setText(QString());
    if (image.isNull()) {
        // An order without a picture shows no empty panel.
        previewBox_->setPixmap(QPixmap());
        preview_->hide();
        previewTimer_->stop();
        previewCounter_ = 0;
        return;
    }
    previewBox_->setPixmap(
        QPixmap::fromImage(image).scaled(previewBox_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ServicePage::openZoomWindow()
{
    if (!zoomWindow_) {
        zoomWindow_ = new PictureZoomWindow(this);
        zoomWindow_->setAttribute(Qt::WA_DeleteOnClose);
        zoomWindow_->open();
    }
    const int row = selectedRow();
    if (row >= 0 && isVisible())
        pictures_->request(orders_->text(row, ServiceId).toLongLong());
}

// ---- toolbar ----

void ServicePage::openWindow(int mode)
{
    const int row = selectedRow();
    const qint64 id = row < 0 ? 0 : orders_->text(row, ServiceId).toLongLong();
    auto *w = new ServiceOrderWindow(session_, ServiceOrderWindow::Mode(mode), id, this);
    connect(w, &ServiceOrderWindow::stored, this, &ServicePage::listShowing);
    window_ = w;
    w->open();
}

std::optional<QString> ServicePage::selectedJob(const QString &noSelection)
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(noSelection, no, this);
        return std::nullopt;
    }
    return orders_->text(row, ServiceJob);
}

bool ServicePage::refusedWhenClosed(const QString &job)
{
    if (job != closedJob)
        return false;
    Messages::show(closedMessage, no, MsgIcon::None, this);
    return true;
}

void ServicePage::addOrder() { openWindow(ServiceOrderWindow::NewMode); }

void ServicePage::editOrder()
{
    const std::optional<QString> job = selectedJob(QStringLiteral("请选择需要修改的数据！"));
    if (!job || refusedWhenClosed(*job))
        return;
    openWindow(ServiceOrderWindow::EditMode);
}

void ServicePage::viewOrder()
{
    if (selectedJob(chooseToView))
        openWindow(ServiceOrderWindow::ViewMode);
}

void ServicePage::deleteOrder()
{
    const std::optional<QString> job = selectedJob(QStringLiteral("请选择需要删除的数据！"));
    if (!job)
        return;
    // Only an administrator may delete a closed order.
    if (!session_.isAdministrator() && refusedWhenClosed(*job))
        return;
    if (!Messages::askBeforeLoss(deleteQuestion, Messages::defaultTitle, MsgIcon::Warning, this))
        return;
    const qint64 id = orders_->text(selectedRow(), ServiceId).toLongLong();
    if (!deleteServiceOrder(session_.db, id)) {
        Messages::show(QStringLiteral("数据删除失败！"), no, MsgIcon::None, this);
        return;
    }
    costs_->clear();
    Messages::show(QStringLiteral("数据成功删除！"), QStringLiteral("OK"), MsgIcon::None, this);
    listAll();
}

void ServicePage::costs()
{
    const std::optional<QString> job = selectedJob(chooseToView);
    if (!job || refusedWhenClosed(*job))
        return;
    if (*job == returnedJob) {
        Messages::show(QStringLiteral("该业务已经被退返！无需费用操作！"), no, MsgIcon::None, this);
        return;
    }
    auto *w = new MaterialCostWindow(session_, orders_->text(selectedRow(), ServiceId).toLongLong(), this);
    connect(w, &MaterialCostWindow::stored, this, &ServicePage::loadDetails);
    w->open();
}

void ServicePage::followUpsAndComplaints()
{
    if (!selectedJob(QStringLiteral("请选择需要投诉与回访的业务！")))
        return;
    const int row = selectedRow();
    const FollowUpOrder order{orders_->text(row, ServiceId).toLongLong(), orders_->text(row, ServiceNumber),
                              orders_->text(row, ServiceCustomer),        orders_->text(row, ServiceWorker),
                              orders_->text(row, ServiceBrand),           orders_->text(row, ServiceModel)};
    auto *w = new FollowUpWindow(session_, order, this);
    connect(w, &FollowUpWindow::stored, this, [this] {
        listAll();
        loadDetails();
    });
    w->open();
}

void ServicePage::settle()
{
    const std::optional<QString> job = selectedJob(chooseToView);
    if (!job || refusedWhenClosed(*job))
        return;
    if (*job == returnedJob) {
        Messages::show(QStringLiteral("该业务已经被退返！无需结单操作！"), no, MsgIcon::None, this);
        return;
    }
    const int row = selectedRow();
    auto *w = new ServiceSettlementWindow(session_,
                                          {orders_->text(row, ServiceId).toLongLong(), orders_->text(row, ServiceNumber),
                                           *job, orders_->text(row, ServiceCustomer), orders_->text(row, ServiceWorker)},
                                          this);
    connect(w, &ServiceSettlementWindow::changed, this, &ServicePage::listAll);
    w->open();
}

void ServicePage::exportGrid() { exportGridToExcel(*orders_, this); }

} // namespace shopdesk
