#include "app/frmMain.h"

#include "config/uConfig.h"
#include "config/uErrors.h"
#include "config/uLocalization.h"
#include "config/uState.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uCaseDetails.h"
#include "data/uDivisionProposal.h"
#include "data/uDivisionQuery.h"
#include "data/uPropertyQuery.h"
#include "data/uSampleCase.h"
#include "documents/uClaim.h"
#include "documents/uDivisionExport.h"
#include "office/uUnoServer.h"
#include "office/uWordEngine.h"
#include "dialogs/uAccelerators.h"
#include "dialogs/uCommand.h"
#include "dialogs/frmProposal.h"
#include "dialogs/uDialogFactory.h"
#include "dialogs/uFindBar.h"
#include "dialogs/uGridView.h"
#include "dialogs/uIcons.h"
#include "dialogs/uWrapLabel.h"
#include "dialogs/uPrompts.h"
#include "dialogs/uRadioGroup.h"
#include "presentation/uBoardPresenter.h"
#include "presentation/uBoardSectionModel.h"
#include "presentation/uBoardTexts.h"
#include "presentation/uFind.h"
#include "presentation/uUndoHistory.h"
#include "app/uQtTranslation.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>


namespace {

constexpr auto CalculationSuffix = "dop";

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // the parties' names are never markup
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TMainFrm::TMainFrm(QStringList arguments, QWidget *parent) : QMainWindow(parent), m_arguments(std::move(arguments))
{
    InterfaceTextRegistry::instance().addListener(this);

    setWindowTitle(QStringLiteral("Dolmira"));
    setWindowIcon(ColorIcon(iconAbout));
    buildActions();
    buildMenu();

    auto *central = new QWidget(this);
    m_centralLayout = new QVBoxLayout(central);
    m_centralLayout->setContentsMargins(0, 0, 0, 0);
    // The board comes when a calculation is first opened: the window starts with the welcome.
    m_variantIndex = TBoardPresenter::IndexOf(DivisionVariant::FirstPartWish);
    m_priceIndex = TBoardPresenter::IndexOf(PriceBasis::ByFirstPart);
    lblWelcome = new QLabel(central);
    lblWelcome->setAlignment(Qt::AlignCenter);
    lblWelcome->setTextFormat(Qt::RichText);
    lblWelcome->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblWelcome, &QLabel::linkActivated, this, Guarded(this, [this](const QString &link) {
                if (link == QLatin1String("create"))
                    aCreate->trigger();
                else if (link == QLatin1String("open"))
                    aOpen->trigger();
                else if (link == QLatin1String("sample"))
                    openSample();
                else if (link.startsWith(QLatin1String("recent:")))
                    openRecent(QUrl::fromPercentEncoding(link.mid(7).toLatin1()));
            }));
    m_centralLayout->addWidget(lblWelcome, 1);
    setCentralWidget(central);

    sbPanel = new QLabel(this);
    sbPanel->setTextInteractionFlags(Qt::NoTextInteraction);
    sbPanel->setTextFormat(Qt::PlainText); // a file name is never markup
    sbPanel->setToolTip(Text("sFolderHint"));
    statusBar()->addWidget(sbPanel, 1);
    sbReadOnly = new QLabel(Text("sReadOnlyNotice"), this);
    sbReadOnly->setTextFormat(Qt::PlainText);
    sbReadOnly->setToolTip(Text("sReadOnlyHint"));
    sbReadOnly->setVisible(false);
    statusBar()->addPermanentWidget(sbReadOnly);
    statusBar()->installEventFilter(this);
    sbPanel->installEventFilter(this);

    setMinimumWidth(700);
    resize(768, 463 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    InitConfig();
    LoadIniSettings();
    try {
        ApplyIniSettings();
    } catch (const DolmiraError &e) {
        // A broken language file must not stop the program: it starts with the built-in texts.
        m_startupError = e.message();
    }
    restoreRemembered();
    updateWelcome();
}

void TMainFrm::restoreRemembered()
{
    const WindowMemory memory = RememberedWindow();
    if (!memory.geometry.isEmpty())
        restoreGeometry(memory.geometry);
    if (memory.variant == 0 || memory.variant == 1)
        m_variantIndex = memory.variant;
    if (memory.price >= 0 && memory.price <= 2)
        m_priceIndex = memory.price;
    if (m_boardBuilt) {
        rgDesire->setItemIndex(m_variantIndex);
        rgPrice->setItemIndex(m_priceIndex);
    }
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    if (m_boardBuilt)
        RememberWindow({saveGeometry(), rgDesire->itemIndex(), rgPrice->itemIndex()});
    else
        RememberWindow({saveGeometry(), m_variantIndex, m_priceIndex});
    QMainWindow::closeEvent(event);
}

void TMainFrm::fillRecentMenu()
{
    miRecent->clear();
    QStringList present, gone;
    for (const QString &path : RecentCalculations())
        (QFileInfo(path).isFile() ? present : gone) << path;
    if (!gone.isEmpty()) {
        ForgetRecentCalculations(gone);
        updateWelcome();
    }
    for (qsizetype i = 0; i < present.size(); ++i) {
        // Numbered for the keyboard; the name first, the folder after it.
        const QFileInfo file(present[i]);
        QAction *a = miRecent->addAction(QStringLiteral("&%1 %2 (%3)")
                                             .arg(i + 1)
                                             .arg(file.fileName().replace(u'&', QLatin1String("&&")),
                                                  QDir::toNativeSeparators(file.absolutePath()).replace(u'&', QLatin1String("&&"))));
        connect(a, &QAction::triggered, this, Guarded(this, [this, path = present[i]] { openRecent(path); }));
    }
    if (present.isEmpty())
        miRecent->addAction(Text("sRecentNone"))->setEnabled(false);
    if (!gone.isEmpty()) {
        QStringList names;
        for (const QString &path : gone)
            names << QFileInfo(path).fileName();
        miRecent->addSeparator();
        miRecent->addAction(Text("sRecentRemoved")
                                .arg(ShortText(names.join(QStringLiteral(", ")), 120))
                                .replace(u'&', QLatin1String("&&")))
            ->setEnabled(false);
    }
}

void TMainFrm::openRecent(const QString &path)
{
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        ForgetRecentCalculations({path});
        updateWelcome();
        prompts().message(this, Text("sMsgRecentMissing").arg(QDir::toNativeSeparators(path)));
        return;
    }
    OpenCalculation(path);
}

void TMainFrm::openSample()
{
    // A fresh copy each time, beside the documents the program makes, never over a file there.
    const QDir folder(WordEngine::outputFolder());
    if (!folder.mkpath(QStringLiteral(".")))
        throw DolmiraError(Text("sMsgFolderNotCreated").arg(QDir::toNativeSeparators(folder.path())));
    const QString stem = Text("sSampleFileName");
    QString path = folder.filePath(stem + QStringLiteral(".dop"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1 (%2).dop").arg(stem).arg(n));
    {
        BusyCursor busy;
        CreateSampleCalculation(path);
    }
    OpenCalculation(path);
}

void TMainFrm::updateWelcome()
{
    const auto link = [](const QString &target, const QString &text) {
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped());
    };
    QString html = QStringLiteral("<p style=\"font-size:large\">%1</p><p>%2 &nbsp;(%3)</p><p>%4 &nbsp;(%5)</p><p>%6</p>")
                       .arg(Text("sWelcome").toHtmlEscaped(), link(QStringLiteral("create"), Text("sWelcomeCreate")),
                            aCreate->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped(),
                            link(QStringLiteral("open"), Text("sWelcomeOpen")),
                            aOpen->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped(),
                            link(QStringLiteral("sample"), Text("sWelcomeSample")));
    const QStringList recent = RecentCalculations();
    if (!recent.isEmpty()) {
        html += QStringLiteral("<p>%1</p>").arg(Text("sWelcomeRecent").toHtmlEscaped());
        for (qsizetype i = 0; i < recent.size(); ++i)
            html += QStringLiteral("<p>%1</p>")
                        .arg(link(QStringLiteral("recent:") + QString::fromLatin1(QUrl::toPercentEncoding(recent[i])),
                                  ShortText(QFileInfo(recent[i]).fileName(), 80)));
    }
    lblWelcome->setText(html);
}

TMainFrm::~TMainFrm() { InterfaceTextRegistry::instance().removeListener(this); }

void TMainFrm::buildActions()
{
    const auto action = [this](QAction *&a, const QString &caption, int icon, QKeySequence shortcut,
                               void (TMainFrm::*handler)()) {
        a = new QAction(caption, this);
        if (icon >= 0)
            a->setIcon(ColorIcon(icon));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        if (handler)
            connect(a, &QAction::triggered, this, Guarded(this, [this, handler] { (this->*handler)(); }));
    };
    action(aCreate, QStringLiteral("Создать расчет"), iconCreate, QKeySequence::New, &TMainFrm::aCreateExecute);
    action(aOpen, QStringLiteral("Открыть расчет"), iconOpen, QKeySequence::Open, &TMainFrm::aOpenExecute);
    action(aSaveAs, QStringLiteral("Сохранить расчет как..."), iconSaveAs, QKeySequence::SaveAs,
           &TMainFrm::aSaveAsExecute);
    action(aClose, QStringLiteral("Закрыть расчет"), iconClose, QKeySequence::Close, &TMainFrm::aCloseExecute);
    action(aOpenCurCalculationDir, QStringLiteral("Открыть папку с текущим расчетом"), -1, {},
           &TMainFrm::aOpenCurCalculationDirExecute);
    action(aExit, QStringLiteral("Выход"), iconExit, QKeySequence::Quit, &TMainFrm::aExitExecute);
    action(aOpenPropertyList, QStringLiteral("Перечень имущества"), iconPropertyList,
           QKeySequence(Qt::CTRL | Qt::Key_L), &TMainFrm::aOpenPropertyListExecute);
    action(aCaseDetails, QStringLiteral("Сведения о деле"), -1, QKeySequence(Qt::CTRL | Qt::Key_D),
           &TMainFrm::aCaseDetailsExecute);
    action(aProposeDivision, QStringLiteral("Предложить раздел..."), -1, {}, &TMainFrm::aProposeDivisionExecute);
    action(aUndo, QStringLiteral("Отменить"), -1, QKeySequence::Undo, &TMainFrm::aUndoExecute);
    action(aRedo, QStringLiteral("Повторить"), -1, {}, &TMainFrm::aRedoExecute);
    // Both of the usual redo keys, whatever the desktop's own choice.
    aRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    aUndo->setEnabled(false);
    aRedo->setEnabled(false);
    action(aFind, QStringLiteral("Найти..."), -1, QKeySequence::Find, nullptr);
    connect(aFind, &QAction::triggered, this, [this] {
        // The search goes on from the row the user is on.
        if (TGridView *grid = activeGrid())
            m_lastFoundGrid = grid;
        findBar->open();
    });
    // Delete acts on a grid's row; in a text field the key keeps its own meaning.
    action(aDeleteItem, QStringLiteral("Удалить"), iconDelete, QKeySequence::Delete, &TMainFrm::deleteCurrentItem);
    aDeleteItem->setShortcutContext(Qt::WidgetShortcut);
    action(aCreateClaim, QStringLiteral("Создать иск на основе расчета"), iconClaim, {}, &TMainFrm::aCreateClaimExecute);
    action(aExportDivision, QStringLiteral("Экспорт текущего варианта раздела в MS Word"), iconExport, {},
           &TMainFrm::aExportDivisionExecute);
    action(aDivisionReport, QStringLiteral("Отчёт о разделе..."), -1, QKeySequence::Print,
           &TMainFrm::aDivisionReportExecute);
    action(aSettings, QStringLiteral("Настройки"), iconSettings, QKeySequence::Preferences,
           &TMainFrm::aSettingsExecute);
    action(aAboutProgram, QStringLiteral("О программе"), iconAbout, {}, &TMainFrm::aAboutProgramExecute);
    // Shortcuts of the board; their texts follow the parties' names.
    const auto move = [this](QAction *&a, int icon, QKeySequence key, Grid target) {
        a = new QAction(this);
        a->setIcon(ColorIcon(icon));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, Guarded(this, [this, target] { moveCurrentItem(target); }));
        addAction(a);
    };
    move(aMoveToFirstPart, iconFirstPart, QKeySequence(Qt::CTRL | Qt::Key_1), Grid::First);
    move(aMoveToSecondPart, iconSecondPart, QKeySequence(Qt::CTRL | Qt::Key_2), Grid::Second);
    move(aMoveToUnallocated, iconUnallocated, QKeySequence(Qt::CTRL | Qt::Key_0), Grid::Centre);
    aMoveToFirstPart->setText(QStringLiteral("супругу"));
    aMoveToSecondPart->setText(QStringLiteral("супруге"));
    aMoveToUnallocated->setText(QStringLiteral("Нераспределенное имущество"));
    aExit->setMenuRole(QAction::QuitRole);
    aSettings->setMenuRole(QAction::PreferencesRole);
    aAboutProgram->setMenuRole(QAction::AboutRole);
}

void TMainFrm::buildMenu()
{
    miFile = menuBar()->addMenu(QStringLiteral("Файл"));
    miFile->addActions({aCreate, aOpen});
    miRecent = miFile->addMenu(QStringLiteral("Последние расчеты"));
    connect(miRecent, &QMenu::aboutToShow, this, Guarded(this, [this] { fillRecentMenu(); }));
    miFile->addActions({aSaveAs, aClose, aOpenCurCalculationDir});
    miFile->addSeparator();
    miFile->addAction(aExit);
    miEdit = menuBar()->addMenu(QStringLiteral("Правка"));
    miEdit->addActions({aUndo, aRedo});
    miEdit->addSeparator();
    miEdit->addAction(aFind);
    miProperty = menuBar()->addMenu(QStringLiteral("Имущество"));
    miProperty->addActions({aOpenPropertyList, aCaseDetails});
    miProperty->addSeparator();
    miProperty->addAction(aProposeDivision);
    miDocuments = menuBar()->addMenu(QStringLiteral("Документы"));
    miDocuments->addActions({aCreateClaim, aExportDivision, aDivisionReport});
    miService = menuBar()->addMenu(QStringLiteral("Сервис"));
    miService->addAction(aSettings);
    miHelp = menuBar()->addMenu(QStringLiteral("?"));
    miHelp->addAction(aAboutProgram);
    Accelerators::Assign(menuBar());
}

QWidget *TMainFrm::buildColumn(TBoardPart<TGridView> &gridPart, TBoardPart<QLabel> &heading, int icon,
                               const QString &caption)
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(3, 3, 3, 0);
    layout->setSpacing(3);
    auto *head = new QHBoxLayout;
    auto *picture = new TIconView(ColorIcon(icon), QSize(16, 16), panel);
    heading = boldLabel(caption, panel);
    heading->setTextFormat(Qt::PlainText);
    head->addWidget(picture);
    head->addWidget(heading, 1);
    layout->addLayout(head);
    auto *grid = new TGridView(panel);
    gridPart = grid;
    grid->addAction(aDeleteItem);
    grid->setHideSelectionWhenInactive(true);
    grid->setDragEnabled(true);
    grid->setAcceptDrops(true);
    grid->setDragDropMode(QAbstractItemView::DragDrop);
    grid->setDefaultDropAction(Qt::MoveAction);
    grid->setDropIndicatorShown(false);
    grid->setDragDropOverwriteMode(false);
    layout->addWidget(grid, 1);
    connect(grid, &TGridView::cellDoubleClicked, this,
            Guarded(this, [this, g = grid] { tvPropertyCellDblClick(g); }));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, g = grid](const QPoint &at) { showRowMenu(g, at); });
    return panel;
}

void TMainFrm::ensureBoard()
{
    if (m_boardBuilt)
        return;
    m_boardBuilt = true;
    pnlMain = buildBoard();
    m_centralLayout->insertWidget(0, pnlMain);
    rgDesire->setItemIndex(m_variantIndex);
    rgPrice->setItemIndex(m_priceIndex);
    if (m_translated) {
        lblUnallocated->setText(Text("sLblUnallocated"));
        findBar->ApplyInterfaceTexts();
        applySelectorTexts(true);
    }
    if (m_presenter)
        bindGrids();
    updatePartNames();
    FormResize();
}

QWidget *TMainFrm::buildBoard()
{
    auto *board = new QWidget;
    auto *layout = new QVBoxLayout(board);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    topPnl = new QWidget(board);
    topPnl->setFixedHeight(65);
    auto *top = new QHBoxLayout(topPnl);
    top->setContentsMargins(3, 0, 3, 0);
    rgDesire = new TRadioGroup(topPnl);
    rgPrice = new TRadioGroup(topPnl);
    rgPrice->setColumns(2);
    applySelectorTexts(false);
    rgDesire->setItemIndex(TBoardPresenter::IndexOf(DivisionVariant::FirstPartWish));
    rgPrice->setItemIndex(TBoardPresenter::IndexOf(PriceBasis::ByFirstPart));
    top->addWidget(rgDesire, 1);
    top->addWidget(rgPrice, 1);
    connect(rgDesire, &TRadioGroup::clicked, this, Guarded(this, [this] { filterClick(); }));
    connect(rgPrice, &TRadioGroup::clicked, this, Guarded(this, [this] { filterClick(); }));
    layout->addWidget(topPnl);
    findBar = new TFindBar(board);
    connect(findBar, &TFindBar::find, this, [this](const QString &text, bool next) { findItem(text, next); });
    connect(findBar, &TFindBar::closed, this, [this] {
        (m_lastFoundGrid ? m_lastFoundGrid : tvProperty.get())->setFocus();
    });
    layout->addWidget(findBar);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(0);
    leftPnl = buildColumn(tvFirstProperty, txtFirstPart, iconFirstPart, QString());
    centerPnl = buildColumn(tvProperty, lblUnallocated, iconUnallocated, QStringLiteral("Нераспределенное имущество"));
    rightPnl = buildColumn(tvSecondProperty, txtSecondPart, iconSecondPart, QString());
    columns->addWidget(leftPnl);
    columns->addWidget(centerPnl, 1);
    columns->addWidget(rightPnl);
    layout->addLayout(columns, 1);

    bottomPnl = new QWidget(board);
    // 100 pixels, or more when a long figure or a translation needs another line: a clipped
    // amount is worse than a taller panel.
    bottomPnl->setMinimumHeight(100);
    bottomPnl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *bottom = new QHBoxLayout(bottomPnl);
    bottom->setContentsMargins(3, 3, 3, 3);
    bottom->setSpacing(6);
    const auto totalsBox = [this](TBoardPart<QGroupBox> &part, std::initializer_list<TBoardPart<QLabel> *> labels) {
        auto *box = new QGroupBox(bottomPnl);
        part = box;
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(6, 2, 6, 2);
        boxLayout->setSpacing(1);
        for (TBoardPart<QLabel> *label : labels) {
            auto *wrap = new TWrapLabel(box);
            *label = wrap;
            boxLayout->addWidget(wrap);
        }
        boxLayout->addStretch(1);
    };
    totalsBox(gbLeft, {&lblCountFirstPart, &lblPriceFirstPart, &lblSurchargeFirstPart});
    totalsBox(gbCenter, {&lblCountAll, &lblPriceAll});
    totalsBox(gbRight, {&lblCountSecondPart, &lblPriceSecondPart, &lblSurchargeSecondPart});
    bottom->addWidget(gbLeft);
    bottom->addWidget(gbCenter, 1);
    bottom->addWidget(gbRight);
    layout->addWidget(bottomPnl);

    board->hide();
    return board;
}

void TMainFrm::setDataModule(TconDm *dm)
{
    conDm = dm;
    if (m_boardBuilt)
        for (TGridView *grid : {tvFirstProperty, tvProperty, tvSecondProperty})
            grid->setModel(nullptr);
    delete m_presenter;
    delete m_board;
    m_board = new TBoard(*dm, this);
    m_presenter = new TBoardPresenter(*dm, *m_board, this);
    // Told once the view has finished with the drop.
    connect(m_presenter, &TBoardPresenter::dropFailed, this,
            [this](const QString &message) { prompts().error(this, message); }, Qt::QueuedConnection);
    connect(m_board, &TBoard::changed, this, Guarded(this, [this] { RecalculateTotals(); }));
    delete m_history;
    m_history = new TUndoHistory(*dm, this);
    connect(&m_history->stack(), &QUndoStack::indexChanged, this, &TMainFrm::updateUndoActions);
    connect(&m_history->stack(), &QUndoStack::cleanChanged, this, &TMainFrm::updateUndoActions);
    // A step taken back or made again is shown at once, with its totals; a refusal is told.
    // Qt's stack does not announce a step it drops on the way forward: the menu is brought up
    // to date here too.
    connect(m_history, &TUndoHistory::replayed, this, Guarded(this, [this] {
                updateUndoActions();
                m_board->Refresh();
            }));
    connect(m_history, &TUndoHistory::refused, this,
            [this](const QString &message) { prompts().message(this, message); });
    connect(dm->divisionQ(), &TDivisionQuery::changed, this, &TMainFrm::updatePartNames);
    if (m_boardBuilt)
        bindGrids();
    if (Localizer.activeIndex() >= 0)
        TranslationChanged();
}

void TMainFrm::bindGrids()
{
    const auto bind = [this](TGridView *grid, Grid section) {
        // A drop reaches the board through the grid's model: a move's own decisions are the
        // presenter's.
        grid->setModel(new TBoardSectionModel(*m_presenter, section, m_presenter));
        // The description takes the width the price does not need.
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->horizontalHeader()->setSectionResizeMode(TPropertyQuery::colDescription, QHeaderView::Stretch);
        grid->setColumnWidth(TPropertyQuery::colPrice,
                             grid->fontMetrics().horizontalAdvance(GridNumberText(999999999.99)) + 16);
        for (int column = 0; column < TPropertyQuery::ColumnCount; ++column)
            grid->setColumnHidden(column, !TPropertyQuery::BoardColumns().contains(column));
    };
    for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
        bind(gridOf(grid), grid);
    // Captions of the grid columns: the design captions until a translation is applied.
    setColumnCaptions(false);
    if (Localizer.activeIndex() >= 0)
        setColumnCaptions(true);
}

void TMainFrm::applySelectorTexts(bool translated)
{
    const SelectorTexts texts = BoardSelectorTexts(translated);
    rgDesire->setTitle(texts.variantTitle);
    rgDesire->setItems(texts.variants);
    rgPrice->setTitle(texts.basisTitle);
    rgPrice->setItems(texts.bases);
}

void TMainFrm::setColumnCaptions(bool translated)
{
    if (!m_boardBuilt)
        return;
    for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
        if (QAbstractItemModel *model = gridOf(grid)->model())
            ApplyBoardCaptions(*model, grid, translated);
}

void TMainFrm::updatePartNames()
{
    if (!m_presenter)
        return;
    if (m_boardBuilt) {
        txtFirstPart->setText(m_presenter->PartyName(Grid::First));
        txtSecondPart->setText(m_presenter->PartyName(Grid::Second));
    }
    aMoveToFirstPart->setText(m_presenter->MoveText(Grid::First));
    aMoveToSecondPart->setText(m_presenter->MoveText(Grid::Second));
}

void TMainFrm::updateUndoActions()
{
    const bool changes = editable() && m_history;
    aUndo->setEnabled(changes && m_history->canUndo());
    aRedo->setEnabled(changes && m_history->canRedo());
    aUndo->setText(m_history ? m_history->undoText() : Text("sMiUndoNone"));
    aRedo->setText(m_history ? m_history->redoText() : Text("sMiRedoNone"));
    Accelerators::Assign(miEdit);
}

void TMainFrm::updateCaption()
{
    // With a file path and no title of its own, the window shows "case.dop — Dolmira".
    const bool open = conDm && conDm->connected() && !m_curFilePath.isEmpty();
    if (!open)
        setWindowTitle(GetInterfaceText(QStringLiteral("sAppName")));
    else if (conDm->readOnly())
        setWindowTitle(QFileInfo(m_curFilePath).fileName() + Text("sReadOnlyMark"));
    else
        setWindowTitle(QString());
    setWindowFilePath(QString()); // so that setting the path below always renames the window
    setWindowFilePath(open ? m_curFilePath : QString());
}

bool TMainFrm::editable() const { return m_presenter && m_presenter->Editable(); }

TGridView *TMainFrm::gridOf(Grid grid) const
{
    return grid == Grid::First ? tvFirstProperty : grid == Grid::Second ? tvSecondProperty : tvProperty;
}

QString TMainFrm::dialogFolder() const
{
    const QString last = LastCalculationFolder();
    return last.isEmpty() ? QDir::homePath() : last;
}

void TMainFrm::showRowMenu(TGridView *grid, const QPoint &at)
{
    const QModelIndex index = grid->indexAt(at);
    if (!index.isValid())
        return;
    grid->setCurrentIndex(index);
    const Grid source = sectionOf(grid);
    aMoveToFirstPart->setEnabled(m_presenter->CanMove(source, Grid::First));
    aMoveToSecondPart->setEnabled(m_presenter->CanMove(source, Grid::Second));
    aMoveToUnallocated->setEnabled(m_presenter->CanMove(source, Grid::Centre));
    QMenu menu(this);
    menu.addActions({aMoveToFirstPart, aMoveToUnallocated, aMoveToSecondPart});
    menu.addSeparator();
    menu.addAction(aDeleteItem);
    m_menuGrid = grid;
    menu.exec(grid->viewport()->mapToGlobal(at));
    m_menuGrid = nullptr;
    for (QAction *a : {aMoveToFirstPart, aMoveToSecondPart, aMoveToUnallocated, aDeleteItem})
        a->setEnabled(editable());
}

Grid TMainFrm::sectionOf(const TGridView *grid) const
{
    return grid == tvFirstProperty ? Grid::First : grid == tvSecondProperty ? Grid::Second : Grid::Centre;
}

TGridView *TMainFrm::activeGrid() const
{
    for (Grid source : {Grid::First, Grid::Centre, Grid::Second}) {
        TGridView *grid = gridOf(source);
        if (grid == m_menuGrid || (m_menuGrid == nullptr && grid->hasFocus()))
            return grid;
    }
    return nullptr;
}

void TMainFrm::deleteCurrentItem()
{
    TGridView *grid = activeGrid();
    if (!grid || !editable())
        return;
    const ItemKey item = grid->currentItemKey();
    if (item < 0)
        return;
    const int row = grid->currentIndex().row();
    if (!ConfirmItemDeletion(this, grid->currentIndex().siblingAtColumn(TPropertyQuery::colDescription).data().toString()))
        return;
    m_presenter->Delete(item);
    grid->keepRow(row);
}

void TMainFrm::findItem(const QString &text, bool next)
{
    const std::vector<Grid> order{Grid::First, Grid::Centre, Grid::Second};
    std::vector<const QAbstractItemModel *> lists;
    FoundRow from{1, 0}; // the centre's first row, when no grid has a current row
    for (size_t i = 0; i < order.size(); ++i) {
        TGridView *grid = gridOf(order[i]);
        lists.push_back(grid->model());
        if (grid->currentIndex().isValid() && (grid->hasFocus() || grid == m_lastFoundGrid))
            from = {i, grid->currentIndex().row()};
    }
    const std::optional<FoundRow> found = FindRow(lists, TPropertyQuery::colDescription, text, from, next);
    findBar->setFound(found.has_value());
    if (!found)
        return;
    TGridView *grid = gridOf(order[found->list]);
    for (TGridView *other : {tvFirstProperty, tvProperty, tvSecondProperty})
        if (other != grid)
            other->clearSelection();
    const QModelIndex index = grid->model()->index(found->row, TPropertyQuery::colDescription);
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
    m_lastFoundGrid = grid;
}

void TMainFrm::moveCurrentItem(Grid target)
{
    TGridView *grid = activeGrid();
    if (!grid)
        return;
    const int row = grid->currentIndex().row();
    dropItem(target, sectionOf(grid), grid->currentItemKey());
    // The selection stays in the grid, on the row that took the moved one's place.
    grid->keepRow(row);
}

QString TMainFrm::statusText() const { return sbPanel->text(); }

void TMainFrm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // After the window is on screen, so that messages appear over it.
    QTimer::singleShot(0, this, Guarded(this, [this] { FormShow(); }));
    // Writer's office starts while the user looks at the window, not when the first document
    // asks for it; a moment later, so that it never holds up the window's first paint.
    QTimer::singleShot(250, this, [] {
        if (Settings.OfficeSuite == SuiteWriter)
            UnoServer::StartOfficeAhead();
    });
}

void TMainFrm::FormShow()
{
    if (!m_startupError.isEmpty())
        prompts().error(this, std::exchange(m_startupError, QString()));
    offerFirstSettings();
    const QString path = m_arguments.value(0);
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        OpenCalculation(QFileInfo(path).absoluteFilePath());
        return;
    }
    EnableCalculationCommands(conDm && conDm->connected());
    // A file opened from the file manager that has been moved or deleted since.
    if (!path.isEmpty())
        prompts().error(this, NoCalculationFileMessage(QFileInfo(path).absoluteFilePath()));
}

void TMainFrm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainFrm::FormResize()
{
    if (!m_boardBuilt)
        return;
    const int w = centralWidget() ? centralWidget()->width() / 3 : width() / 3;
    leftPnl->setFixedWidth(w);
    rightPnl->setFixedWidth(w);
    gbLeft->setFixedWidth(w - 6);
    gbRight->setFixedWidth(w - 6);
}

bool TMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == statusBar() || watched == sbPanel) && event->type() == QEvent::MouseButtonDblClick) {
        Guarded(this, [this] { aOpenCurCalculationDirExecute(); })();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::EnableCalculationCommands(bool enabled)
{
    updateCaption();
    if (enabled)
        ensureBoard();
    if (m_boardBuilt)
        pnlMain->setVisible(enabled);
    lblWelcome->setVisible(!enabled);
    if (!enabled)
        updateWelcome();
    for (QAction *a : {aSaveAs, aCreateClaim, aExportDivision, aDivisionReport, aOpenPropertyList, aCaseDetails,
                       aProposeDivision, aClose, aOpenCurCalculationDir})
        a->setEnabled(enabled);
    // The history belongs to the calculation: it starts anew with each one opened and ends with it.
    if (m_history)
        m_history->clear();
    updateUndoActions();
    // A read-only calculation is shown and its documents made, but nothing offers a change
    // that could only fail; the status bar says why.
    const bool changes = enabled && editable();
    for (QAction *a : {aMoveToFirstPart, aMoveToSecondPart, aMoveToUnallocated, aDeleteItem})
        a->setEnabled(changes);
    aFind->setEnabled(enabled);
    if (!enabled && m_boardBuilt)
        findBar->hide();
    // The grids' models refuse drags and drops while nothing can change.
    sbReadOnly->setVisible(enabled && m_presenter && m_presenter->ReadOnly());
}

void TMainFrm::CreateCalculation(const QString &path)
{
    conDm->CreateDatabase(path);
    OpenCalculation(path);
}

void TMainFrm::OpenCalculation(const QString &path)
{
    BusyCursor busy;
    ensureBoard();
    bool compatible = false;
    try {
        // The board shows the file with the variant and price basis the selectors show.
        compatible = m_board->Open(path, TBoard::Access::Edit);
        if (compatible)
            m_presenter->Select(rgDesire->itemIndex(), rgPrice->itemIndex());
    } catch (...) {
        // A file that cannot be read leaves no calculation open.
        m_board->Close();
        sbPanel->clear();
        EnableCalculationCommands(false);
        throw;
    }
    if (!compatible) {
        sbPanel->clear();
        EnableCalculationCommands(conDm->connected());
        prompts().message(this, Text("sMsgIncompatibleFile"));
        return;
    }
    // The path is taken only once the board has read the file: a file that fails on the way
    // leaves the last accepted path, as a rejected one does.
    m_curFilePath = path;
    sbPanel->setText(QDir::toNativeSeparators(path));
    RememberCalculationFolder(QFileInfo(path).absolutePath());
    RememberRecentCalculation(QFileInfo(path).absoluteFilePath());
    EnableCalculationCommands(conDm->connected());
}

void TMainFrm::aCreateExecute()
{
    const QString path = prompts().saveFileName(this, Text("sCaptionCreateCalc"), Text("sCalcFilter"),
                                                QLatin1String(CalculationSuffix),
                                                dialogFolder());
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path))
        throw DolmiraError(Text("sMsgFileExists"));
    CreateCalculation(path);
}

void TMainFrm::aOpenExecute()
{
    const QString path = prompts().openFileName(this, Text("sOpenFilter"), dialogFolder());
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile())
        throw DolmiraError(Text("sMsgFileDoesNotExist"));
    OpenCalculation(path);
}

void TMainFrm::aSaveAsExecute()
{
    const QString path = prompts().saveFileName(this, Text("sCaptionSaveCalcAs"), Text("sCalcFilter"),
                                                QLatin1String(CalculationSuffix),
                                                dialogFolder());
    if (path.isEmpty())
        return;

    const QFileInfo target(path);
    try {
        conDm->CopyTo(target.absoluteFilePath());
    } catch (const DolmiraError &) {
        // The open calculation stays open and unchanged; a file that was at the target is
        // replaced only by a complete copy.
        prompts().message(this, Text("sMsgSaveFailed"));
        return;
    }
    OpenCalculation(target.absoluteFilePath());
}

void TMainFrm::aCloseExecute()
{
    m_board->Close();
    m_curFilePath.clear();
    sbPanel->clear();
    EnableCalculationCommands(false);
}

void TMainFrm::aOpenCurCalculationDirExecute()
{
    if (m_curFilePath.isEmpty())
        return;
    OpenFolder(this, QFileInfo(m_curFilePath).absolutePath());
}

void TMainFrm::aExitExecute() { close(); }

DivisionVariant TMainFrm::chosenVariant() const { return TBoardPresenter::VariantAt(rgDesire->itemIndex()); }

PriceBasis TMainFrm::chosenBasis() const { return TBoardPresenter::BasisAt(rgPrice->itemIndex()); }

void TMainFrm::filterClick()
{
    if (!m_presenter)
        return;
    BusyCursor busy;
    m_presenter->Select(rgDesire->itemIndex(), rgPrice->itemIndex());
}

void TMainFrm::RecalculateTotals()
{
    if (!m_board || !m_board->isOpen())
        return;
    const TotalsTexts texts = m_presenter->Totals();
    lblCountFirstPart->setText(texts.countFirst);
    lblPriceFirstPart->setText(texts.priceFirst);
    lblCountSecondPart->setText(texts.countSecond);
    lblPriceSecondPart->setText(texts.priceSecond);
    lblCountAll->setText(texts.countCentre);
    lblPriceAll->setText(texts.priceCentre);
    lblSurchargeFirstPart->setText(texts.surchargeFirst);
    lblSurchargeSecondPart->setText(texts.surchargeSecond);
}

void TMainFrm::dropItem(Grid target, Grid source, ItemKey item)
{
    if (m_presenter)
        m_presenter->Move(source, item, target);
}

void TMainFrm::tvPropertyCellDblClick(TGridView *grid)
{
    if (!grid || !grid->model() || !editable())
        return;
    const ItemKey item = grid->currentItemKey();
    if (item < 0)
        return;
    if (dialogFactory().PropertyEditor(*conDm, item, this)->exec() == QDialog::Accepted)
        m_board->Refresh();
}

void TMainFrm::aOpenPropertyListExecute()
{
    if (!conDm)
        return;
    dialogFactory().PropertyList(*conDm, this)->exec();
    // Items may have changed whichever button closed the dialog.
    m_board->Refresh();
}

void TMainFrm::aProposeDivisionExecute()
{
    if (!conDm || !m_board->isOpen())
        return;
    int result;
    do {
        DivisionProposal proposal;
        {
            BusyCursor busy;
            proposal = ProposeFor(*m_board);
        }
        const auto &row = m_board->Parties();
        const QString husband = row && !row->FirstPart.trimmed().isEmpty() ? ShortText(row->FirstPart, 60) : Text("sPartyHusband");
        const QString wife = row && !row->SecondPart.trimmed().isEmpty() ? ShortText(row->SecondPart, 60) : Text("sPartyWife");
        result = dialogFactory().ProposalPreview(*conDm, proposal, husband, wife, this)->exec();
        // Applied, or refused because another program changed the items: the board shows the
        // file as it is now.
        m_board->Refresh();
    } while (result == TProposalFrm::ProposeAgain);
}

void TMainFrm::aUndoExecute()
{
    if (editable() && m_history)
        m_history->undo();
}

void TMainFrm::aRedoExecute()
{
    if (editable() && m_history)
        m_history->redo();
}

void TMainFrm::aCaseDetailsExecute()
{
    if (!conDm || !conDm->connected())
        return;
    dialogFactory().CaseDetails(*conDm, *m_board, this)->exec();
}

void TMainFrm::aCreateClaimExecute()
{
    if (!conDm || !conDm->connected())
        return;
    if (Settings.OfficeSuite == SuiteWord)
        CreateClaimInWord();
    else if (Settings.OfficeSuite == SuiteWriter)
        CreateClaimInWriter();
}

void TMainFrm::aExportDivisionExecute()
{
    if (!conDm || !conDm->connected())
        return;
    if (Settings.OfficeSuite == SuiteWord)
        ExportDivisionToWord();
    else if (Settings.OfficeSuite == SuiteWriter)
        ExportDivisionToWriter();
}

void TMainFrm::aDivisionReportExecute()
{
    if (!conDm || !m_board->isOpen())
        return;
    DivisionReport report;
    {
        BusyCursor busy;
        report = DivisionReportOf(*m_board, conDm->readCaseDetails().value(CaseDetail::Court), Settings.Currency);
    }
    dialogFactory().ReportPreview(report, this)->exec();
}

void TMainFrm::CreateClaimInWord() { createClaim(::CreateClaimInWord); }

void TMainFrm::CreateClaimInWriter() { createClaim(::CreateClaimInWriter); }

void TMainFrm::createClaim(ClaimMaker make)
{
    ClaimCase claim;
    {
        BusyCursor busy;
        claim = ClaimCaseOf(*m_board, conDm->readCaseDetails(), Settings.Currency);
    }
    if (const QStringList warnings = ClaimWarnings(claim); !warnings.isEmpty()) {
        QString question = GetInterfaceText(QStringLiteral("sClaimWarnings")) + QStringLiteral("\n");
        for (const QString &warning : warnings)
            question += QStringLiteral("\n• ") + warning;
        if (!prompts().confirm(this, question + QStringLiteral("\n\n") + GetInterfaceText(QStringLiteral("sClaimGoOn"))))
            return;
    }
    BusyWork busy(this, aCreateClaim->iconText());
    // Writer starts an office first: the dialog shows from the start.
    if (make == static_cast<ClaimMaker>(&::CreateClaimInWriter))
        busy.showNow();
    make(claim, {{}, DocumentName(DocumentKind::Claim, m_board->Parties())}, busy.report());
}

void TMainFrm::ExportDivisionToWord()
{
    BusyWork busy(this, aExportDivision->iconText());
    ::ExportDivisionToWord(DivisionSectionsOf(*m_board), {{}, DocumentName(DocumentKind::Division, m_board->Parties())},
                           busy.report());
}

void TMainFrm::ExportDivisionToWriter()
{
    BusyWork busy(this, aExportDivision->iconText());
    busy.showNow();
    ::ExportDivisionToWriter(DivisionSectionsOf(*m_board), {{}, DocumentName(DocumentKind::Division, m_board->Parties())},
                             busy.report());
}

void TMainFrm::offerFirstSettings()
{
    if (!IsFirstStart())
        return;
    // The dialog opens on the language and currency of the desktop; Cancel keeps the built-in
    // settings, writes nothing and asks again at the next start.
    const IniSettings before = Settings;
    const SuggestedSettings suggested = SettingsForLocale(QLocale::system());
    Settings.Language = suggested.language;
    Settings.Currency = suggested.currency;
    // The question itself speaks the language it offers.
    const auto applyLanguage = [this] {
        try {
            ApplyIniSettings();
        } catch (const DolmiraError &) {
            // A language file that cannot be read keeps the texts shown: the dialog still asks.
        }
    };
    applyLanguage();
    if (dialogFactory().SettingsDialog(this)->exec() != QDialog::Accepted) {
        Settings = before;
        applyLanguage();
        return;
    }
    saveAndApplySettings();
}

void TMainFrm::aSettingsExecute()
{
    if (dialogFactory().SettingsDialog(this)->exec() == QDialog::Accepted)
        saveAndApplySettings();
}

void TMainFrm::saveAndApplySettings()
{
    SaveIniSettings();
    try {
        ApplyIniSettings();
    } catch (const DolmiraError &) {
        RecalculateTotals(); // the new currency holds even when the language cannot change
        throw;
    }
    RecalculateTotals();
}

void TMainFrm::aAboutProgramExecute()
{
    dialogFactory().AboutDialog(this)->exec();
}

void TMainFrm::ApplyIniSettings()
{
    try {
        ApplyLanguageSetting(Localizer);
    } catch (const LanguageFileMissing &e) {
        // Nothing is shown for a missing language file: the window speaks the built-in texts
        // (in place of its design captions, too), Qt's own texts with it, and whoever started
        // the program reads why on standard error.
        ApplyQtTranslation(QString());
        TranslationChanged();
        QTextStream(stderr) << "dolmira: " << e.message() << Qt::endl;
        return;
    }
    ApplyQtTranslation(Settings.Language);
}

void TMainFrm::TranslationChanged()
{
    const auto text = [](const char *name) { return GetInterfaceText(QLatin1String(name)); };
    QApplication::setApplicationDisplayName(text("sAppName"));
    updateCaption();
    m_translated = true;
    if (m_boardBuilt)
        lblUnallocated->setText(text("sLblUnallocated"));
    setColumnCaptions(true);
    miFile->setTitle(text("sMiFile"));
    miProperty->setTitle(text("sMiProperty"));
    miEdit->setTitle(Text("sMiEdit"));
    aProposeDivision->setText(Text("sMiProposeDivision"));
    aDivisionReport->setText(Text("sMiDivisionReport"));
    aFind->setText(Text("sMiFind"));
    aDeleteItem->setText(Text("sMiDeleteItem"));
    if (m_boardBuilt)
        findBar->ApplyInterfaceTexts();
    updateUndoActions();
    aOpenPropertyList->setText(text("sMiPropertyList"));
    aCaseDetails->setText(text("sMiCaseDetails"));
    miService->setTitle(text("sMiService"));
    miDocuments->setTitle(text("sMiDocuments"));
    aCreateClaim->setText(text("sMiCreateClaim"));
    aSettings->setText(text("sMiSettings"));
    aAboutProgram->setText(text("sMiAbout"));
    aCreate->setText(text("sMiCreateCalc"));
    aOpen->setText(text("sMiOpenCalc"));
    aSaveAs->setText(text("sMiSaveCalcAs"));
    aExportDivision->setText(text("sMiExportCalc"));
    aClose->setText(text("sMiClose"));
    aExit->setText(text("sMiExit"));
    if (m_boardBuilt)
        applySelectorTexts(true);
    aMoveToUnallocated->setText(text("sLblUnallocated"));
    aOpenCurCalculationDir->setText(text("sMiOpenCalcFolder"));
    miRecent->setTitle(text("sMiRecent"));
    updateWelcome();
    sbPanel->setToolTip(text("sFolderHint"));
    sbReadOnly->setText(text("sReadOnlyNotice"));
    sbReadOnly->setToolTip(text("sReadOnlyHint"));
    updatePartNames();
    Accelerators::Assign(menuBar());
}
