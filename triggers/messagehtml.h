#pragma once
// The HTML message window of the triggers, FrmDclMessage, as logic: the page it shows (read by
// our loader into a tree of platform/xml, within bounds; no script of the page ever runs), its
// links ("ACTION:" commands dispatched through the host, the lock of the navigation), its forms
// and data islands filled from the information keys and posted, and the script objects that
// reach its document. The window (triggers/fenetres) draws the page and reports the user's acts.
//
// The program's information reaches a page only while the page shown is one of the package's
// own: a "file:" page below the trigger folder. On any other page the `info` attributes are not
// read and the "ACTION:" links do nothing but "ACTION:CLOSE". A script's own calls with their own
// keys are not restricted.

#include "core/servicesecran.h"
#include "platform/script/moteurscript.h"
#include "platform/web/http.h"
#include "platform/xml/document.h"
#include "triggers/web.h"

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace declencheurs {

// The page shown: its address and its tree.
struct PageHtml
{
    QString adresse = QStringLiteral("about:blank");
    qorxml::Document document;

    // The first element, in document order, whose name or id is that text.
    qorxml::Element Trouve(const QString& nomOuId) const;
    // All the elements in document order; of one tag name when given (in small letters).
    QList<qorxml::Element> Elements(const QString& balise = {}) const;
};

// The conventions of the elements of a page.
bool EstFormulaire(const qorxml::Element& e);
bool EstIlot(const qorxml::Element& e);
// The fields of a form in order: input, select, textarea, button.
QList<qorxml::Element> ChampsFormulaire(const qorxml::Element& formulaire);
// The island's root element (Nothing when the island is empty).
qorxml::Element RacineIlot(const qorxml::Element& ilot);
// A field's value: an input's `value` ("on" for a check box without one), a text area's text, a
// list's chosen option (its value, else its text); another element's `value` attribute.
QString ValeurElement(const qorxml::Element& e);
void DefinitValeur(qorxml::Element e, const QString& valeur);
// Whether a check box or an option button is checked, and checking it (an option button
// unchecks the others of its name in its form).
bool EstCoche(const qorxml::Element& e);
void DefinitCoche(qorxml::Element e, bool coche);

// What the window does for the logic.
class VueMessage
{
public:
    virtual ~VueMessage();
    // The page or one of its elements changed: drawn again once control returns to the events.
    virtual void PageModifiee() = 0;
    virtual void Ferme() = 0;
    virtual void Defile(const QString& ancre) = 0;
};

class MessageHtml : public core::LogiqueFenetre, public vbscript::ObjetScript, public std::enable_shared_from_this<MessageHtml>
{
public:
    QString nomFenetre() const override { return QStringLiteral("FrmDclMessage"); }
    QString Nom() const override { return QStringLiteral("FrmDclMessage"); }

    // ShowHTML's arguments (sizes in pixels; the window turns them into twips).
    QString Titre;
    QString AdresseInitiale;
    QString ActionChargement;
    int LargeurPixels = 0;
    int HauteurPixels = 0;
    // FrmDclMessage's fields.
    bool DocumentCharge = false;
    bool NavigationBloquee = false;
    bool Fermee = false;

    PageHtml page;
    web::LimitesHttp limites;

    void AttacheVue(VueMessage* vue) { m_vue = vue; }
    // The first navigation, once the window is loaded.
    void Demarre();
    // A link followed or a navigation asked: the before-navigation rule, then the page read. A
    // link with a window of its own opens in the desktop's browser when it is a web address.
    void Navigue(const QString& adresse, bool nouvelleFenetre = false);
    // A submit button pressed: the form's fields sent to its `action` through the same rule.
    void Soumet(const qorxml::Element& formulaire);
    // Ends the window's display (CloseHTMLMessage, "ACTION:CLOSE").
    void Ferme();
    void Modifie();
    bool PageDuPaquet() const;

    // The members of the host over this window's page.
    void FillHTMLForm(const qorxml::Element& formulaire);
    void FillHTMLForms();
    void FillHTMLTag(qorxml::Element e, const QString& attribut, const QString& cle);
    std::optional<ChampsWeb> FormToVars(const qorxml::Element& e) const;
    // "ACTION:POSTREQUEST/" element.
    void PosteElement(const QString& nomOuId);
    // What an "ACTION:" link asks (errors ignored).
    void ExecuteLien(const CommandeLien& commande);

    // Script objects over the page.
    std::shared_ptr<vbscript::ObjetScript> ObjetDocument();
    std::shared_ptr<vbscript::ObjetScript> ObjetFenetre();
    // The element a script names: an element object as it is, a text by name or id.
    qorxml::Element ElementDe(const vbscript::Valeur& v) const;

    // The same text the view reads (a French message page when the address cannot be read).
    void MontrePage(const QString& adresse, const QByteArray& octets, const QString& charset);

private:
    QString infoDe(const QString& cle) const;
    void chargeAdresse(const QUrl& url, const QByteArray* corpsPost);
    void pageChargee();
    void montreErreur(const QString& adresse, const QString& erreur);

    VueMessage* m_vue = nullptr;
};

} // namespace declencheurs
