/*
 * Draws a message page as rich text with live Qt fields laid over it, and carries what the user
 * does back to the page's elements or its logic. Each drawing works on a copy of the page: a
 * visible field becomes an image tag whose address carries its number, the view answers that
 * address with a transparent picture of the field's size, and the widget is moved over it. The
 * number ties together the field list, the sizes kept by the view and the image names, so the
 * three are rebuilt together. Changes to the page are grouped into one deferred drawing.
 */
#include "triggers/fenetres/frmdclmessage.h"

#include "core/fenetres/chainefenetre.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/web/http.h"

#include <QAbstractTextDocumentLayout>
#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

namespace declencheurs {

using qorxml::Element;

namespace {

    // WebBrowser1 stands this far inside each edge of the window.
    constexpr int MargeTwips = 40;
    // The scheme of the places a page keeps for its fields.
    const QString SchemaChamp = QStringLiteral("vzchamp");

    // An input without a type attribute counts as "text" and so falls to creeChamp's last branch,
    // the one-line field.
    QString typeDe(const Element& e)
    {
        const QString t = e.GetAttribute(QStringLiteral("type")).toLower();
        return t.isEmpty() ? QStringLiteral("text") : t;
    }

    // The type matters for an input alone: a button element is a button whatever its type says.
    bool estBouton(const Element& e)
    {
        const QString nom = e.Name().toLower();
        if (nom == QLatin1String("button")) return true;
        if (nom != QLatin1String("input")) return false;
        const QString t = typeDe(e);
        return t == QLatin1String("submit") || t == QLatin1String("button") || t == QLatin1String("reset");
    }

    // Starts with the element itself, then climbs through its parents. A field outside a form
    // gives a null element, which is what Soumet then receives.
    Element formulaireDe(Element e)
    {
        while (e && !EstFormulaire(e))
            e = e.Parent();
        return e;
    }

    // dessine calls this on the page and on its copy and pairs the two lists by index, so the same
    // query has to serve both.
    QList<Element> champsDe(const qorxml::Document& d)
    {
        QList<Element> r;
        const QList<Element> tous = d.SelectNodes(QStringLiteral("//input|//select|//textarea|//button"));
        for (const Element& e : tous)
            r << e;
        return r;
    }

    // Strips the element so that creeChamp can rename it to an image without leaving the field's
    // own attributes or text in the drawn page.
    void videElement(Element e)
    {
        for (const QString& a : e.AttributeNames())
            e.RemoveAttribute(a);
        e.SetText(QString());
    }

} // namespace

// The page's view: pictures from the page's own folder or server, within the bounds of a page,
// and the blank places of the fields.
class NavigateurMessage : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    // Borrowed, not owned; ShowHTML sets it before loading starts. While it is null, page
    // resources are refused but the blank places still work.
    MessageHtml* logique = nullptr;
    // The size in pixels of each drawn field, by its index in m_champs. creeChamp fills it before
    // setHtml needs the pictures, and videChamps empties it.
    QHash<int, QSize> places;

    QVariant loadResource(int type, const QUrl& nom) override
    {
        // For "vzchamp:3" the path is "3" and the picture takes the size kept for field 3; a
        // number without a size gives a single pixel.
        if (nom.scheme() == SchemaChamp) {
            QImage vide(places.value(nom.path().toInt(), QSize(1, 1)), QImage::Format_ARGB32);
            vide.fill(Qt::transparent);
            return vide;
        }
        if (!logique || (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource)) return {};
        const QUrl page(logique->page.adresse);
        // Resolved before the check, so a relative name such as "img/a.png" and a full address go
        // through the same rule.
        const QUrl adresse = page.resolved(nom);
        if (!permise(page, adresse)) return {};
        const web::ReponseHttp r = web::LitAdresse(adresse, logique->limites);
        if (!r.recue) return {};
        if (type == QTextDocument::StyleSheetResource) return web::DecodeTexte(r.corps, r.charset);
        return QImage::fromData(r.corps);
    }

private:
    // A page's resources come from its own folder (a file page) or its own server.
    static bool permise(const QUrl& page, const QUrl& adresse)
    {
        // Canonical paths have their links and ".." resolved before they are compared, and a file
        // that does not exist has an empty one and is refused. The added "/" keeps
        // "/a/page2/x.png" from passing for a file of "/a/page".
        if (page.isLocalFile() && adresse.isLocalFile()) {
            const QString dossier = QFileInfo(page.toLocalFile()).canonicalPath();
            const QString fichier = QFileInfo(adresse.toLocalFile()).canonicalFilePath();
            return !dossier.isEmpty() && fichier.startsWith(dossier + u'/');
        }
        // Scheme, host and port must all agree: a page read over http gets no picture over https,
        // even from the same host.
        return web::EstAdresseWeb(page) && web::EstAdresseWeb(adresse) && adresse.scheme() == page.scheme()
            && adresse.host() == page.host() && adresse.port() == page.port();
    }
};

FrmDclMessage::FrmDclMessage()
    : Form(QStringLiteral("FrmDclMessage"))
{
}

// The logic belongs to the caller and can outlive the window, so it must not keep a pointer to a
// destroyed view. After an unload m_logique is already null.
FrmDclMessage::~FrmDclMessage()
{
    if (m_logique) m_logique->AttacheVue(nullptr);
}

void FrmDclMessage::Construit()
{
    BorderStyle(forms::vbSizable);
    // A provisional size in twips, 480 by 360 pixels at 15 twips a pixel; ShowHTML replaces it
    // with the logic's own.
    Move(0, 0, 7200, 5400);
}

void FrmDclMessage::Form_Load()
{
    m_navigateur = new NavigateurMessage(zoneClient());
    m_navigateur->setObjectName(QStringLiteral("WebBrowser1"));
    // The view follows no link by itself: a click only emits anchorClicked, and lienClique passes
    // it to the logic.
    m_navigateur->setOpenLinks(false);
    m_navigateur->setOpenExternalLinks(false);
    QObject::connect(m_navigateur, &QTextBrowser::anchorClicked, m_navigateur, [this](const QUrl& lien) { lienClique(lien); });
    // Field positions depend on both scroll bars and on the text layout, so a change of any of the
    // three recomputes them. The view is the context object of these connections, which therefore
    // end with it.
    const auto replace = [this] { placeChamps(); };
    QObject::connect(m_navigateur->verticalScrollBar(), &QScrollBar::valueChanged, m_navigateur, replace);
    QObject::connect(m_navigateur->horizontalScrollBar(), &QScrollBar::valueChanged, m_navigateur, replace);
    QObject::connect(m_navigateur->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, m_navigateur, replace);
    m_navigateur->show();
    // Form_Resize returns at once while there is no view, so this call gives the new view its
    // first geometry.
    Form_Resize();
}

void FrmDclMessage::Form_Resize()
{
    if (!m_navigateur || !zoneClient()) return;
    // Rounded up to whole pixels: at 15 twips a pixel, (40 + 14) / 15 gives 3.
    const int marge = (MargeTwips + forms::Screen::TwipsPerPixelX - 1) / forms::Screen::TwipsPerPixelX;
    const int largeur = zoneClient()->width() - 2 * marge, hauteur = zoneClient()->height() - 2 * marge;
    // Too small a window: the view keeps its last size.
    if (largeur <= 0 || hauteur <= 0) return;
    m_navigateur->setGeometry(marge, marge, largeur, hauteur);
}

void FrmDclMessage::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The logic is marked closed and loses its view before the fields go, so it cannot ask for a
    // drawing in a window being taken down. With m_logique null, dessine and lienClique return at
    // once.
    if (m_logique) {
        m_logique->Fermee = true;
        m_logique->AttacheVue(nullptr);
        m_logique = nullptr;
    }
    videChamps();
    core::FermeFenetre(*this);
}

// The form must be loaded first, since the view is used here without a test.
void FrmDclMessage::ShowHTML(MessageHtml& logique)
{
    m_logique = &logique;
    logique.DocumentCharge = false;
    logique.NavigationBloquee = false;
    Caption(logique.Titre);
    Width(std::round(double(logique.LargeurPixels) * forms::Screen::TwipsPerPixelX));
    Height(std::round(double(logique.HauteurPixels) * forms::Screen::TwipsPerPixelY));
    m_navigateur->logique = &logique;
    // Attached before Demarre, so that changes made while the page loads reach PageModifiee.
    logique.AttacheVue(this);
    logique.Demarre();
    // Lets the drawing queued by PageModifiee run before the window shows. Other events run too
    // and may unload the form or close the logic, hence the test that follows.
    forms::DoEvents();
    if (!Loaded() || logique.Fermee) return;
    core::CentreFenetre(*this);
    core::OuvreFenetre(forms::Screen::ActiveForm(), *this, nullptr, core::ModeModal);
}

QTextBrowser* FrmDclMessage::WebBrowser1() const
{
    return m_navigateur;
}

// The first match decides: a hidden input has an entry without a widget, so its name gives null.
QWidget* FrmDclMessage::champ(const QString& nomOuId) const
{
    for (const Champ& c : m_champs)
        if (c.element.GetAttribute(QStringLiteral("name")) == nomOuId || c.element.GetAttribute(QStringLiteral("id")) == nomOuId)
            return c.widget;
    return nullptr;
}

void FrmDclMessage::PageModifiee()
{
    // One drawing answers all the changes made before control returns to the events.
    if (m_dessinPrevu || !m_navigateur) return;
    m_dessinPrevu = true;
    QTimer::singleShot(0, m_navigateur, [this] { dessine(); });
}

void FrmDclMessage::Ferme()
{
    // The modal display ends; the window is unloaded by the one that showed it.
    Hide();
}

void FrmDclMessage::Defile(const QString& ancre)
{
    if (m_navigateur) m_navigateur->scrollToAnchor(ancre);
}

// The widgets disappear at once but are deleted later, so a signal handler of one of them that is
// still running can finish.
void FrmDclMessage::videChamps()
{
    for (Champ& c : m_champs)
        if (c.widget) {
            c.widget->hide();
            c.widget->deleteLater();
        }
    m_champs.clear();
    if (m_navigateur) m_navigateur->places.clear();
}

void FrmDclMessage::dessine()
{
    // Lowered first, so that a change made during the drawing plans another one.
    m_dessinPrevu = false;
    if (!m_logique || !m_navigateur) return;
    videChamps();
    // The page drawn is a copy in which each field is a blank place of the field's size.
    qorxml::Document copie;
    try {
        copie.LoadHtml(m_logique->page.document.Html().toUtf8(), QStringLiteral("UTF-8"));
    } catch (const vb::Erreur&) {
        return;
    }
    for (Element script : copie.SelectNodes(QStringLiteral("//script")))
        script.Remove();
    // Both lists are taken before creeChamp renames or removes elements of the copy, which would
    // shift the numbers.
    const QList<Element> originaux = champsDe(m_logique->page.document), copies = champsDe(copie);
    for (qsizetype i = 0; i < originaux.size() && i < copies.size(); ++i)
        creeChamp(originaux.at(i), copies.at(i), static_cast<int>(i));
    // setHtml puts the view back at the top, so the position is read before and restored after.
    // The fields are created earlier because drawing the text needs their sizes.
    const int defilement = m_navigateur->verticalScrollBar()->value();
    m_navigateur->setHtml(copie.Html());
    m_navigateur->verticalScrollBar()->setValue(defilement);
    placeChamps();
}

// Builds one field and turns its twin in the copy into a blank place. Each call appends exactly
// one entry to m_champs, and dessine calls it in increasing order, so the index there equals
// numero.
void FrmDclMessage::creeChamp(const Element& element, Element copie, int numero)
{
    const QString nom = element.Name().toLower();
    const QString type = typeDe(element);
    if (nom == QLatin1String("input") && type == QLatin1String("hidden")) {
        // No field, but its place in the list: the fields are found by their number.
        m_champs.append({ element, nullptr });
        copie.Remove();
        return;
    }
    QWidget* parent = m_navigateur->viewport();
    QWidget* widget = nullptr;
    Element e = element;
    MessageHtml* logique = m_logique;
    if (estBouton(element)) {
        auto* b = new QPushButton(nom == QLatin1String("button") ? element.Text().trimmed() : ValeurElement(element), parent);
        if (b->text().isEmpty()) b->setText(QStringLiteral("Envoyer"));
        if (type == QLatin1String("submit") || nom == QLatin1String("button"))
            QObject::connect(b, &QPushButton::clicked, b, [navigateur = m_navigateur, logique, e] {
                // After the click has returned: posting draws the page again and deletes this button.
                QTimer::singleShot(0, navigateur, [logique, e] { logique->Soumet(formulaireDe(e)); });
            });
        widget = b;
    } else if (nom == QLatin1String("input") && (type == QLatin1String("checkbox") || type == QLatin1String("radio"))) {
        QAbstractButton* c = type == QLatin1String("radio") ? static_cast<QAbstractButton*>(new QRadioButton(parent))
                                                              : static_cast<QAbstractButton*>(new QCheckBox(parent));
        // All the radio buttons share the viewport as parent, so Qt would treat them as one
        // exclusive group whatever their names.
        c->setAutoExclusive(false);
        c->setChecked(EstCoche(element));
        QObject::connect(c, &QAbstractButton::clicked, c, [logique, e, type](bool coche) {
            // Without Qt's exclusion, a click on a checked radio button would clear it, so a radio
            // button always writes true.
            DefinitCoche(e, type == QLatin1String("radio") ? true : coche);
            if (type == QLatin1String("radio")) logique->Modifie();
        });
        widget = c;
    } else if (nom == QLatin1String("select")) {
        auto* liste = new QComboBox(parent);
        QStringList valeurs;
        for (const Element& o : element.Children(QStringLiteral("option"))) {
            liste->addItem(o.Text().trimmed());
            // Kept in step with the list's lines, so line i gives the value to write; an option
            // without a value attribute counts by its text.
            valeurs << (o.HasAttribute(QStringLiteral("value")) ? o.GetAttribute(QStringLiteral("value")) : o.Text().trimmed());
        }
        // A value that no option has gives -1, raised to 0: the first line shows.
        liste->setCurrentIndex(std::max<int>(0, static_cast<int>(valeurs.indexOf(ValeurElement(element)))));
        QObject::connect(liste, &QComboBox::activated, liste, [e, valeurs](int i) { DefinitValeur(e, valeurs.value(i)); });
        widget = liste;
    } else if (nom == QLatin1String("textarea")) {
        auto* zone = new QPlainTextEdit(ValeurElement(element), parent);
        // No rows attribute gives 3 lines, text that is not a number gives 1, and 500 is held to
        // 40.
        const int lignes = std::clamp(element.GetAttribute(QStringLiteral("rows"), QStringLiteral("3")).toInt(), 1, 40);
        zone->setFixedHeight(zone->fontMetrics().lineSpacing() * lignes + 10);
        QObject::connect(zone, &QPlainTextEdit::textChanged, zone, [e, zone] { DefinitValeur(e, zone->toPlainText()); });
        widget = zone;
    } else {
        auto* ligne = new QLineEdit(ValeurElement(element), parent);
        if (type == QLatin1String("password")) ligne->setEchoMode(QLineEdit::Password);
        // For example, size 20 with an average character of 7 pixels gives 7 * 20 + 12 = 152
        // pixels.
        const int taille = std::clamp(element.GetAttribute(QStringLiteral("size"), QStringLiteral("20")).toInt(), 1, 200);
        ligne->setFixedWidth(ligne->fontMetrics().averageCharWidth() * taille + 12);
        QObject::connect(ligne, &QLineEdit::textEdited, ligne, [e](const QString& t) { DefinitValeur(e, t); });
        widget = ligne;
    }
    widget->setObjectName(element.GetAttribute(QStringLiteral("name"), element.GetAttribute(QStringLiteral("id"))));
    widget->setEnabled(!element.HasAttribute(QStringLiteral("disabled")));
    // The size is settled before it is recorded, since the blank place must match the widget.
    widget->adjustSize();
    const QSize taille = widget->size();
    m_navigateur->places.insert(numero, taille);
    videElement(copie);
    copie.SetName(QStringLiteral("img"));
    copie.SetAttribute(QStringLiteral("src"), SchemaChamp + u':' + QString::number(numero));
    copie.SetAttribute(QStringLiteral("width"), QString::number(taille.width()));
    copie.SetAttribute(QStringLiteral("height"), QString::number(taille.height()));
    m_champs.append({ element, widget });
}

void FrmDclMessage::placeChamps()
{
    if (!m_navigateur) return;
    QTextDocument* document = m_navigateur->document();
    const QPoint decalage(m_navigateur->horizontalScrollBar()->value(), m_navigateur->verticalScrollBar()->value());
    for (QTextBlock bloc = document->begin(); bloc.isValid(); bloc = bloc.next()) {
        const QRectF cadre = document->documentLayout()->blockBoundingRect(bloc);
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextImageFormat image = f.charFormat().toImageFormat();
            if (!f.charFormat().isImageFormat() || !image.name().startsWith(SchemaChamp + u':')) continue;
            // A number outside the list, or one whose field has no widget, is passed over.
            const int numero = image.name().mid(SchemaChamp.size() + 1).toInt();
            if (numero < 0 || numero >= m_champs.size() || !m_champs.at(numero).widget) continue;
            const int position = f.position() - bloc.position();
            const QTextLine ligne = bloc.layout()->lineForTextPosition(position);
            if (!ligne.isValid()) continue;
            QWidget* w = m_champs.at(numero).widget;
            // The widget's bottom sits on the line's baseline: with an ascent of 24 and a height
            // of 20, its top is 4 pixels below the line's top. The scroll offset then turns
            // document coordinates into viewport ones.
            const QPointF coin(cadre.left() + ligne.cursorToX(position), cadre.top() + ligne.y() + ligne.ascent() - w->height());
            w->move(coin.toPoint() - decalage);
            w->show();
        }
    }
}

void FrmDclMessage::lienClique(const QUrl& lien)
{
    if (!m_logique) return;
    const QString adresse = lien.toString();
    // A link with a window of its own (target other than this one).
    bool nouvelle = false;
    for (const Element& a : m_logique->page.Elements(QStringLiteral("a"))) {
        // The first anchor with this address decides. A target such as "_blank" or a frame's name
        // asks for another window; none, "_self", "_top" or "_parent" stays in this one.
        if (QUrl(a.GetAttribute(QStringLiteral("href"))) != lien) continue;
        const QString cible = a.GetAttribute(QStringLiteral("target")).toLower();
        nouvelle = !cible.isEmpty() && cible != QLatin1String("_self") && cible != QLatin1String("_top") && cible != QLatin1String("_parent");
        break;
    }
    MessageHtml* logique = m_logique;
    // The page may change or the window close: once the click has returned.
    QTimer::singleShot(0, m_navigateur, [logique, adresse, nouvelle] { logique->Navigue(adresse, nouvelle); });
}

void enregistreFenetreMessage()
{
    // Logic of another class answers false. ShowHTML returns when the modal display ends, and
    // since Ferme only hides the window, a form still loaded is unloaded here, which runs
    // Form_Unload.
    core::enregistreFenetre(QStringLiteral("FrmDclMessage"), [](core::LogiqueFenetre& l, core::ModeOuverture) {
        auto* logique = dynamic_cast<MessageHtml*>(&l);
        if (!logique) return false;
        FrmDclMessage& f = forms::Nouvelle<FrmDclMessage>();
        forms::Load(f);
        if (!f.Loaded()) return false;
        f.ShowHTML(*logique);
        if (f.Loaded()) forms::Unload(f);
        return true;
    });
}

} // namespace declencheurs
