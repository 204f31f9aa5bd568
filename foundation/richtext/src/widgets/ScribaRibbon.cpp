// The rich-text groups of a program's ribbon. Each control is a widget of its
// own (a custom control of the ribbon) that works on the active editor, so
// that the groups need no command routing of the program: the editor that had
// the focus last is followed as the focus moves, and the controls are off while
// there is none or it is read-only.

#include <scriba/ScribaRibbon.h>

#include <scriba/ScribaCore.h>
#include <scriba/ScribaDialogs.h>

#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolButton>
#include <QUrl>

#include <functional>

namespace {

// The texts of the groups, Italian and English.
struct Text
{
    const char* it;
    const char* en;
};

QString tr2(const Text& text)
{
    return DResourceLanguage::GetLanguage(false) == QLatin1String("EN")
        ? QString::fromUtf8(text.en)
        : QString::fromUtf8(text.it);
}

// Tells the controls when the active editor changes.
class EditorTracker : public QObject
{
    Q_OBJECT

public:
    static EditorTracker& Get()
    {
        static EditorTracker* tracker = [] {
            auto* made = new EditorTracker;
            if (qApp) {
                made->setParent(qApp);
                QObject::connect(qApp, &QApplication::focusChanged, made,
                    [made](QWidget*, QWidget* now) { made->OnFocus(now); });
            }
            return made;
        }();
        return *tracker;
    }
    ScribaCore* Active() const { return m_pActive; }
    void OnFocus(QWidget* now)
    {
        for (QWidget* walk = now; walk; walk = walk->parentWidget())
            if (auto* editor = qobject_cast<ScribaCore*>(walk)) {
                if (m_pActive != editor) {
                    m_pActive = editor;
                    Q_EMIT activeChanged();
                }
                return;
            }
    }

Q_SIGNALS:
    void activeChanged();

private:
    QPointer<ScribaCore> m_pActive;
};

bool editable(ScribaCore* editor)
{
    return editor && !editor->isReadOnly();
}

// A control of the ribbon shown by the widget its maker builds.
class ScribaRibbonControl : public DRibbonControl
{
public:
    using Factory = std::function<QWidget*(QWidget*)>;
    ScribaRibbonControl(unsigned id, const QString& caption, Factory factory)
        : DRibbonControl(DControlCustom, id)
        , m_factory(std::move(factory))
    {
        SetCaption(caption);
        SetFlags(DControlFlagManualUpdate);
    }
    QWidget* CreateWidget(QWidget* parent) override { return m_factory(parent); }

private:
    Factory m_factory;
};

// The widget follows the active editor: off without one (or, for a control
// that changes the text, with a read-only one).
void follow(QWidget* widget, bool changes = true)
{
    auto update = [widget, changes] {
        ScribaCore* editor = EditorTracker::Get().Active();
        widget->setEnabled(changes ? editable(editor) : editor != nullptr);
    };
    update();
    QObject::connect(&EditorTracker::Get(), &EditorTracker::activeChanged, widget, update);
}

QIcon drawnIcon(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter);
    return QIcon(pixmap);
}

QIcon letter(const QString& text, bool bold, bool italic, bool underline)
{
    return drawnIcon([=](QPainter& p) {
        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    });
}

QIcon lines(int justify)
{
    return drawnIcon([=](QPainter& p) {
        for (int i = 0; i < 4; ++i) {
            const int w = (i % 2) && justify != 3 ? 9 : 14;
            const int x = justify == 1 ? 15 - w : justify == 2 ? (16 - w) / 2 : 1;
            p.drawLine(x, 3 + i * 3, x + w - 1, 3 + i * 3);
        }
    });
}

QToolButton* button(QWidget* parent, const QString& tip, const QIcon& icon,
    std::function<void(ScribaCore*)> action, const QString& text = QString())
{
    auto* made = new QToolButton(parent);
    made->setToolTip(tip);
    made->setAutoRaise(true);
    if (!icon.isNull())
        made->setIcon(icon);
    if (!text.isEmpty()) {
        made->setText(text);
        made->setToolButtonStyle(
            icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    }
    QObject::connect(made, &QToolButton::clicked, made, [action] {
        if (ScribaCore* editor = EditorTracker::Get().Active())
            if (!editor->isReadOnly()) {
                action(editor);
                editor->setFocus();
            }
    });
    follow(made);
    return made;
}

QWidget* row(QWidget* parent, const QList<QWidget*>& widgets)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (QWidget* widget : widgets) {
        widget->setParent(holder);
        layout->addWidget(widget);
    }
    return holder;
}

DRibbonGroup* addGroup(DRibbonTab* tab, const Text& caption, unsigned id)
{
    if (!tab)
        return nullptr;
    EditorTracker::Get();
    return tab->AddGroup(tr2(caption), id);
}

void add(
    DRibbonGroup* group, unsigned id, const QString& caption, ScribaRibbonControl::Factory factory)
{
    if (group)
        group->Add(new ScribaRibbonControl(id, caption, std::move(factory)));
}

QTextTable* tableOf(ScribaCore* editor)
{
    return editor ? editor->textCursor().currentTable() : nullptr;
}

} // namespace

ScribaCore* ScribaActiveEditor()
{
    return EditorTracker::Get().Active();
}

DRibbonGroup* ScribaCreateGroupFont(DRibbonTab* tab)
{
    DRibbonGroup* group = addGroup(tab, {"Carattere", "Font"}, 9000);
    add(group, 9001, tr2({"Tipo di carattere", "Font"}), [](QWidget* parent) {
        auto* names = new QFontComboBox(parent);
        names->setMaximumWidth(160);
        QObject::connect(names, &QFontComboBox::textActivated, names, [](const QString& family) {
            if (ScribaCore* editor = ScribaActiveEditor(); editable(editor)) {
                editor->SetFontName(family);
                editor->setFocus();
            }
        });
        auto* sizes = new QComboBox(parent);
        sizes->setEditable(true);
        for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36})
            sizes->addItem(QString::number(size));
        sizes->setCurrentText(QStringLiteral("10"));
        QObject::connect(sizes, &QComboBox::textActivated, sizes, [](const QString& text) {
            bool ok = false;
            const double points = QLocale().toDouble(text, &ok);
            if (ScribaCore* editor = ScribaActiveEditor(); ok && points > 0 && editable(editor)) {
                editor->SetFontSize(points);
                editor->setFocus();
            }
        });
        follow(names);
        follow(sizes);
        return row(parent, {names, sizes});
    });
    add(group, 9002, tr2({"Stile", "Style"}), [](QWidget* parent) {
        return row(parent,
            {button(parent, tr2({"Grassetto", "Bold"}),
                 letter(QStringLiteral("G"), true, false, false),
                 [](ScribaCore* e) { e->SetBold(e->fontWeight() < QFont::Bold); }),
                button(parent, tr2({"Corsivo", "Italic"}),
                    letter(QStringLiteral("C"), false, true, false),
                    [](ScribaCore* e) { e->SetItalic(!e->fontItalic()); }),
                button(parent, tr2({"Sottolineato", "Underline"}),
                    letter(QStringLiteral("S"), false, false, true),
                    [](ScribaCore* e) { e->SetUnderline(!e->fontUnderline()); }),
                button(parent, tr2({"Colore carattere", "Font colour"}),
                    letter(QStringLiteral("A"), true, false, true),
                    [](ScribaCore* e) {
                        const QColor colour = QColorDialog::getColor(e->textColor(), e);
                        if (colour.isValid())
                            e->SetFontForeColor(colour);
                    }),
                button(parent, tr2({"Colore evidenziatore", "Highlight colour"}),
                    drawnIcon([](QPainter& p) { p.fillRect(2, 10, 12, 4, QColor(255, 230, 0)); }),
                    [](ScribaCore* e) {
                        const QColor colour = QColorDialog::getColor(Qt::yellow, e);
                        if (colour.isValid())
                            e->SetFontHilightColor(colour);
                    })});
    });
    return group;
}

DRibbonGroup* ScribaCreateGroupParagraph(DRibbonTab* tab)
{
    DRibbonGroup* group = addGroup(tab, {"Paragrafo", "Paragraph"}, 9010);
    add(group, 9011, tr2({"Allineamento", "Alignment"}), [](QWidget* parent) {
        return row(parent,
            {button(parent, tr2({"Allinea a sinistra", "Align left"}), lines(0),
                 [](ScribaCore* e) { e->SetJustify(0); }),
                button(parent, tr2({"Centra", "Centre"}), lines(2),
                    [](ScribaCore* e) { e->SetJustify(2); }),
                button(parent, tr2({"Allinea a destra", "Align right"}), lines(1),
                    [](ScribaCore* e) { e->SetJustify(1); }),
                button(parent, tr2({"Giustifica", "Justify"}), lines(3),
                    [](ScribaCore* e) { e->SetJustify(3); })});
    });
    add(group, 9012, tr2({"Elenchi", "Lists"}), [](QWidget* parent) {
        return row(parent,
            {button(parent, tr2({"Elenco puntato", "Bullets"}),
                 letter(QStringLiteral("•"), true, false, false),
                 [](ScribaCore* e) { e->SetList(QTextListFormat::ListDisc); }),
                button(parent, tr2({"Elenco numerato", "Numbering"}),
                    letter(QStringLiteral("1."), false, false, false),
                    [](ScribaCore* e) { e->SetList(QTextListFormat::ListDecimal); }),
                button(
                    parent, tr2({"Paragrafo...", "Paragraph..."}), QIcon(),
                    [](ScribaCore* e) {
                        ScribaParagraphInfo info;
                        if (info.Ask(e))
                            info.Set(e);
                    },
                    tr2({"Paragrafo...", "Paragraph..."}))});
    });
    return group;
}

DRibbonGroup* ScribaCreateGroupInsertTables(DRibbonTab* tab)
{
    DRibbonGroup* group = addGroup(tab, {"Tabelle", "Tables"}, 9020);
    add(group, 9021, tr2({"Tabella", "Table"}), [](QWidget* parent) {
        return button(
            parent, tr2({"Inserisce una tabella", "Inserts a table"}), drawnIcon([](QPainter& p) {
                p.drawRect(1, 2, 13, 11);
                p.drawLine(1, 6, 14, 6);
                p.drawLine(1, 10, 14, 10);
                p.drawLine(6, 2, 6, 13);
                p.drawLine(10, 2, 10, 13);
            }),
            [](ScribaCore* e) {
                const int rows = QInputDialog::getInt(
                    e, tr2({"Tabella", "Table"}), tr2({"Righe:", "Rows:"}), 3, 1, 200);
                const int columns = QInputDialog::getInt(
                    e, tr2({"Tabella", "Table"}), tr2({"Colonne:", "Columns:"}), 3, 1, 50);
                QTextTableFormat format;
                format.setCellPadding(2);
                format.setBorder(0.5);
                e->textCursor().insertTable(rows, columns, format);
            },
            tr2({"Tabella", "Table"}));
    });
    return group;
}

DRibbonGroup* ScribaCreateGroupInsertIllustrations(DRibbonTab* tab)
{
    DRibbonGroup* group = addGroup(tab, {"Illustrazioni", "Illustrations"}, 9030);
    add(group, 9031, tr2({"Immagine", "Picture"}), [](QWidget* parent) {
        return button(
            parent, tr2({"Inserisce un'immagine", "Inserts a picture"}), drawnIcon([](QPainter& p) {
                p.drawRect(1, 2, 13, 11);
                p.drawLine(2, 12, 6, 7);
                p.drawLine(6, 7, 9, 10);
                p.drawLine(9, 10, 11, 8);
                p.drawLine(11, 8, 13, 12);
            }),
            [](ScribaCore* e) {
                const QString file = QFileDialog::getOpenFileName(e, tr2({"Immagine", "Picture"}),
                    QString(), QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif"));
                if (file.isEmpty())
                    return;
                QImageReader reader(file);
                const QImage image = reader.read();
                if (!image.isNull())
                    e->textCursor().insertImage(image);
            },
            tr2({"Immagine", "Picture"}));
    });
    return group;
}

DRibbonGroup* ScribaCreateGroupInsertLinks(DRibbonTab* tab)
{
    DRibbonGroup* group = addGroup(tab, {"Collegamenti", "Links"}, 9040);
    add(group, 9041, tr2({"Collegamento", "Link"}), [](QWidget* parent) {
        return button(
            parent, tr2({"Inserisce un collegamento", "Inserts a link"}),
            letter(QStringLiteral("@"), false, false, false),
            [](ScribaCore* e) {
                const QString address = QInputDialog::getText(
                    e, tr2({"Collegamento", "Link"}), tr2({"Indirizzo:", "Address:"}));
                const QUrl url(address, QUrl::StrictMode);
                if (address.isEmpty() || !url.isValid())
                    return;
                QTextCursor cursor = e->textCursor();
                QTextCharFormat format = cursor.charFormat();
                format.setAnchor(true);
                format.setAnchorHref(url.toString());
                format.setFontUnderline(true);
                format.setForeground(QColor(0x1f, 0x4e, 0x8c));
                cursor.insertText(cursor.hasSelection() ? cursor.selectedText() : address, format);
            },
            tr2({"Collegamento", "Link"}));
    });
    return group;
}

DRibbonGroup* ScribaCreateGroupInsertText(DRibbonTab* tab)
{
    DRibbonGroup* group = addGroup(tab, {"Testo", "Text"}, 9050);
    add(group, 9051, tr2({"Data", "Date"}), [](QWidget* parent) {
        return button(
            parent, tr2({"Inserisce la data di oggi", "Inserts today's date"}),
            letter(QStringLiteral("31"), false, false, false),
            [](ScribaCore* e) {
                e->textCursor().insertText(
                    QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
            },
            tr2({"Data", "Date"}));
    });
    return group;
}

void ScribaAddToolsControls(DRibbonGroup* group)
{
    if (!group)
        return;
    EditorTracker::Get();
    add(group, 49213, tr2({"&Controllo ortografia...", "&Spelling..."}), [](QWidget* parent) {
        auto* made = button(
            parent,
            tr2({"Controllo ortografico durante la digitazione", "Spelling check as you type"}),
            letter(QStringLiteral("✓"), true, false, false),
            [](ScribaCore* e) { e->EnableSpellCheck(e->IsSpellCheck() ? 0 : 1); },
            tr2({"Controllo ortografia", "Spelling"}));
        return made;
    });
    add(group, 49245, tr2({"C&arattere e paragrafo completo...", "Full font and p&aragraph..."}),
        [](QWidget* parent) {
            return button(
                parent, tr2({"Carattere e paragrafo", "Font and paragraph"}),
                letter(QStringLiteral("¶"), false, false, false),
                [](ScribaCore* e) {
                    ScribaFontInfo font;
                    if (font.Ask(e))
                        font.Set(e);
                    ScribaParagraphInfo paragraph;
                    if (paragraph.Ask(e))
                        paragraph.Set(e);
                },
                tr2({"Carattere e paragrafo", "Font and paragraph"}));
        });
}

DRibbonTab* ScribaCreateTabTable(DRibbonBar* ribbon, unsigned id)
{
    if (!ribbon)
        return nullptr;
    EditorTracker::Get();
    DRibbonTab* tab = ribbon->AddTab(tr2({"Layout tabella", "Table layout"}), id);
    auto tableButton = [](QWidget* parent, const Text& text,
                           std::function<void(ScribaCore*, QTextTable*, QTextCursor&)> work) {
        return button(
            parent, tr2(text), QIcon(),
            [work](ScribaCore* e) {
                QTextCursor cursor = e->textCursor();
                if (QTextTable* table = cursor.currentTable())
                    work(e, table, cursor);
            },
            tr2(text));
    };
    DRibbonGroup* select = tab->AddGroup(tr2({"Seleziona", "Select"}), 49278);
    add(select, 49232, tr2({"Seleziona", "Select"}), [tableButton](QWidget* parent) {
        return row(parent,
            {tableButton(parent, {"&Riga", "&Row"},
                 [](ScribaCore* e, QTextTable* t, QTextCursor& c) {
                     const QTextTableCell cell = t->cellAt(c);
                     QTextCursor s = t->cellAt(cell.row(), 0).firstCursorPosition();
                     s.setPosition(
                         t->cellAt(cell.row(), t->columns() - 1).lastCursorPosition().position(),
                         QTextCursor::KeepAnchor);
                     e->setTextCursor(s);
                 }),
                tableButton(
                    parent, {"&Tabella", "&Table"}, [](ScribaCore* e, QTextTable* t, QTextCursor&) {
                        QTextCursor s = t->firstCursorPosition();
                        s.setPosition(t->lastCursorPosition().position(), QTextCursor::KeepAnchor);
                        e->setTextCursor(s);
                    })});
    });
    DRibbonGroup* rows = tab->AddGroup(tr2({"Righe e colonne", "Rows and columns"}), 49279);
    add(rows, 49225, tr2({"Righe e colonne", "Rows and columns"}), [tableButton](QWidget* parent) {
        return row(parent,
            {tableButton(parent, {"Inserisci &righe", "Insert &rows"},
                 [](ScribaCore*, QTextTable* t, QTextCursor& c) {
                     t->insertRows(t->cellAt(c).row() + 1, 1);
                 }),
                tableButton(parent, {"Inserisci &colonne", "Insert &columns"},
                    [](ScribaCore*, QTextTable* t, QTextCursor& c) {
                        t->insertColumns(t->cellAt(c).column() + 1, 1);
                    }),
                tableButton(parent, {"Elimina riga", "Delete row"},
                    [](ScribaCore*, QTextTable* t, QTextCursor& c) {
                        if (t->rows() > 1)
                            t->removeRows(t->cellAt(c).row(), 1);
                    }),
                tableButton(parent, {"Elimina colonna", "Delete column"},
                    [](ScribaCore*, QTextTable* t, QTextCursor& c) {
                        if (t->columns() > 1)
                            t->removeColumns(t->cellAt(c).column(), 1);
                    })});
    });
    DRibbonGroup* merge = tab->AddGroup(tr2({"Unisci", "Merge"}), 49280);
    add(merge, 49227, tr2({"Unisci", "Merge"}), [tableButton](QWidget* parent) {
        return row(parent,
            {tableButton(parent, {"&Unisci celle", "&Merge cells"},
                 [](ScribaCore*, QTextTable* t, QTextCursor& c) { t->mergeCells(c); }),
                tableButton(parent, {"&Dividi celle", "&Split cells"},
                    [](ScribaCore*, QTextTable* t, QTextCursor& c) {
                        const QTextTableCell cell = t->cellAt(c);
                        t->splitCell(cell.row(), cell.column(), 1, 1);
                    })});
    });
    return tab;
}

#include "ScribaRibbon.moc"
