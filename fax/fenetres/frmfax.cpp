/*
 * Manages the fax database from one window of five tabs: settings, waiting faxes, directory, sent
 * journal and errors. Filling a list stores each fax's IdFax with its row; a selection leads back
 * through that number to the database row, whose fields fill the detail labels, and then the
 * buttons are enabled to match. Viewing a fax and correcting its number read those labels, so
 * label order and field order must agree. A send runs inside a button handler while the window
 * still reacts, so a flag blocks a second send and delays closing until the first has ended.
 */
#include "fax/fenetres/frmfax.h"

#include "company/poste.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "fax/envoi.h"
#include "fax/fax.h"
#include "fax/fenetres/frmarchfax.h"
#include "fax/fenetres/frmchoixfax.h"
#include "fax/fenetres/frmmodiffax.h"
#include "fax/fenetres/frmpic.h"
#include "fax/fenetres/frmpurgefax.h"
#include "fax/gestionnaire.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "session/commandes.h"
#include "session/utilisateurs.h"

namespace fax {

namespace {
    // Indexes shared by the Texte labels and the Saisie fields; they also set the vertical
    // position of each row in Construit.
    constexpr int kPort = 0, kEntete = 1, kTentatives = 2, kPrefixe = 3;
    // Used for both FaxAttente and BtErreur, whose first two buttons match. The third differs: it
    // deletes in FaxAttente and edits the number in BtErreur, where deletion comes fourth.
    constexpr int kEnvoi = 0, kVoir = 1;
    constexpr int kCreer = 0, kModifier = 1, kSupprimerAnnu = 2;
    constexpr int kArchive = 0, kPurge = 1;
    constexpr int kModifierErreur = 2;
    // Bounds the numbered INI keys and also the number of entries taken from the user table.
    constexpr int kNombreOrdinateurs = 61; // "00" to "60"
    constexpr double LargeurTitre = 130; // pixels
    const QString ChoixOuiNon = QStringLiteral("M \"&Oui;&Non\" ");
    // Ends in the middle of a sentence on purpose: each caller adds its own action, such as "de
    // l'envoyer !".
    const QString SansSelection = QStringLiteral("i#Vous devez sélectionner un enregistrement@avant ");

    // The fields of the row of that IdFax, in the order asked; empty when the row is gone.
    QStringList champsDe(const QString& table, int idFax, const QStringList& champs)
    {
        dao::Database& base = etatFax().BaseFax;
        // idSelectionne gives 0 when no row is selected, so that case ends here without a search.
        if (base.isNothing() || idFax <= 0) return {};
        try {
            dao::Recordset rs = base.OpenRecordset(table, dao::dbOpenTable);
            rs.setIndex(QStringLiteral("IdFax"));
            rs.Seek(QStringLiteral("="), idFax);
            if (rs.NoMatch()) return {};
            QStringList valeurs;
            for (const QString& c : champs) {
                // A Null field becomes an empty string instead of being skipped, because callers
                // find the values by position.
                const vb::Variant v = rs(c).Value();
                valeurs << (vb::IsNull(v) ? QString() : vb::CStr(v));
            }
            rs.Close();
            return valeurs;
        } catch (const vb::Erreur&) {
            // A read error gives the same result as a missing row: the caller shows blank details.
            return {};
        }
    }
} // namespace

frmFax::frmFax()
    : Form(QStringLiteral("frmFax"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // DetailAttente + 4 is the label that holds FichierPCX, the fifth field asked for by
    // afficheAttente. Moving that field means changing this offset too.
    FaxAttente.lie(&forms::CommandButton::Click, [this](int Index) {
        if (Index == kEnvoi) envoie(true);
        else if (Index == kVoir) voir(DetailAttente + 4);
        else supprimeFax(true);
    });
    // Creating needs no selection, whereas editing and deleting check for one first.
    BtAnnu.lie(&forms::CommandButton::Click, [this](int Index) {
        if (Index == kSupprimerAnnu) {
            supprimeAnnuaire();
        } else if (Index == kModifier && ListAnnu.ListIndex() < 0) {
            core::MsgBoite(SansSelection + QStringLiteral("de vouloir le modifier !"), QString());
            core::DonneFocus(ListAnnu);
        } else {
            // Starting point for MovePrevious and MoveNext. With nothing selected, ListIndex is -1
            // and the position becomes 0.
            m_positionAnnu = std::max(0, ListAnnu.ListIndex());
            forms::Instance<frmAnnuaire>().FromQorListe(this, QStringLiteral("ANNUAIRE"), Index == kCreer ? 1 : 2);
        }
    });
    // While an archive is shown, either button of this tab only brings the journal back; neither
    // archives nor purges.
    BtEnvoi.lie(&forms::CommandButton::Click, [this](int Index) {
        if (m_archive) {
            retourJournal();
            return;
        }
        if (Index == kArchive) forms::Instance<frmArchFax>().Ouvre(*this);
        else purge();
    });
    BtErreur.lie(&forms::CommandButton::Click, [this](int Index) {
        if (Index == kEnvoi) {
            envoie(false);
        } else if (Index == kVoir) {
            // FichierPCX is also the fifth field in afficheErreur, hence the same offset as for
            // waiting faxes.
            voir(DetailErreur + 4);
        } else if (Index == kModifierErreur) {
            if (ListErreur.ListIndex() < 0) {
                core::MsgBoite(SansSelection + QStringLiteral("de le modifier !"), QString());
                core::DonneFocus(ListErreur);
                return;
            }
            corrigeNumero();
        } else {
            supprimeFax(false);
        }
    });
    // m_aReprendre records the last control used, so that Form_Activate can give it the focus
    // again when the window comes back to the front.
    ListFaxAtt.Click = [this] {
        m_aReprendre = &ListFaxAtt;
        afficheAttente();
    };
    ListEnvoi.Click = [this] {
        m_aReprendre = &ListEnvoi;
        afficheEnvoi();
    };
    ListErreur.Click = [this] {
        m_aReprendre = &ListErreur;
        afficheErreur();
    };
    ListAnnu.Click = [this] {
        m_aReprendre = &ListAnnu;
        majBoutons();
    };
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { m_aReprendre = &Saisie(Index); });
    ListAnnu.DblClick = [this] { BtAnnu(kModifier).Click(); };
    // Enter, Insert and Delete without a modifier act as the buttons under the list. KeyCode is
    // set to 0 so that the key has no further effect.
    ListAnnu.KeyDown = [this](int& KeyCode, int Shift) {
        if (Shift != 0) return;
        const int bouton = KeyCode == forms::vbKeyReturn ? kModifier
            : KeyCode == forms::vbKeyInsert              ? kCreer
            : KeyCode == forms::vbKeyDelete              ? kSupprimerAnnu
                                                         : -1;
        if (bouton < 0) return;
        KeyCode = 0;
        BtAnnu(bouton).Click();
    };
    // Arrows at either end of the list move to the neighbouring control. An empty list is covered
    // too: ListIndex is -1, which satisfies "<= 0" for Up and equals ListCount - 1 for Down.
    ListUt.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyUp && ListUt.ListIndex() <= 0) {
            KeyCode = 0;
            forms::SendKeys(QStringLiteral("+{Tab}"));
        } else if (KeyCode == forms::vbKeyDown && ListUt.ListIndex() == ListUt.ListCount() - 1) {
            KeyCode = 0;
            forms::SendKeys(QStringLiteral("{Tab}"));
        }
    };
    for (forms::ListBox* l : { &ListFaxAtt, &ListAnnu, &ListEnvoi, &ListErreur, &ListUt }) {
        l->GotFocus = [this, l] {
            l->BackColor(forms::couleurs::vbWhite);
            // ListUt has no Click handler here, so it is recorded as the control to return to when
            // it gets the focus.
            if (l == &ListUt) m_aReprendre = l;
        };
        l->LostFocus = [l] { l->BackColor(core::FondListe()); };
    }
}

// Sets the position first, then attaches the control to its tab; the controls on the tabs are laid
// out through here.
void frmFax::place(forms::Control& c, int onglet, int x, int y, int largeur, int hauteur)
{
    c.Move(x, y, largeur, hauteur);
    Onglet.placeDansOnglet(c, onglet);
}

// Creates a caption and its bordered value under the same index. affiche later writes to that
// index, so the blocks starting at DetailAttente, DetailEnvoi and DetailErreur must not overlap.
void frmFax::detail(int index, int onglet, const QString& legende, int y)
{
    qorctl::StdLabel& l = Legende.cree(index);
    l.Caption(legende);
    place(l, onglet, 4800, y, 1500, 285);
    qorctl::StdLabel& d = Detail.cree(index);
    d.BorderStyle(1);
    place(d, onglet, 6360, y, 2880, 285);
}

void frmFax::Construit()
{
    Caption(QStringLiteral("Gestionnaire de Télécopie"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 9720, 6720);
    Onglet.Move(120, 120, 9420, 5400);
    Onglet.Tabs(5);
    const char16_t* onglets[] = { u"&Initialisation", u"E&n attente", u"Ann&uaire", u"&Journal des Envois",
        u"Journal des E&rreurs" };
    for (int i = 0; i < 5; ++i) Onglet.TabCaption(i, QString::fromUtf16(onglets[i]));

    // The settings.
    const struct
    {
        int index;
        const char16_t* libelle;
        QString param;
        int largeur;
    } reglages[] = { { kPort, u"Port :", QStringLiteral("N1.0 AFF=0: Plg=0->9"), 400 },
        { kEntete, u"En-tête de page :", ChoixOuiNon, 900 },
        { kTentatives, u"Nombre de tentatives:", QStringLiteral("N1.0 AFF=0: Plg=0->9"), 400 },
        { kPrefixe, u"Préfixe:", QStringLiteral("A4 "), 800 } };
    // Rows are 480 twips apart, with the label 30 lower than its field: for kPrefixe (3) the field
    // is at 2040 and the label at 2070.
    for (const auto& r : reglages) {
        qorctl::StdLabel& t = Texte.cree(r.index);
        t.Caption(QString::fromUtf16(r.libelle));
        place(t, OngletReglages, 240, 630 + r.index * 480, 2100, 285);
        qorctl::StdSais& s = Saisie.cree(r.index);
        s.Param(r.param);
        place(s, OngletReglages, 2400, 600 + r.index * 480, r.largeur, 330);
    }
    // Index 4 follows the four setting labels, which take 0 to 3 in the same array.
    qorctl::StdLabel& ordinateurs = Texte.cree(4);
    ordinateurs.Caption(QStringLiteral("Ordinateurs autorisés à se servir du modem"));
    place(ordinateurs, OngletReglages, 4200, 630, 4900, 285);
    // Several computers can be authorised, so the list allows multiple selection and the settings
    // are read from Selected, not from ListIndex.
    ListUt.MultiSelect(1);
    place(ListUt, OngletReglages, 4200, 960, 4900, 4080);

    // The lists and their buttons.
    const auto liste = [this](forms::ListBox& l, int onglet, int largeur) { place(l, onglet, 240, 480, largeur, 4200); };
    // A button's index is its place in the list of captions, and the Click handlers depend on it:
    // reordering captions would change what the buttons do. The third button, i = 2, is placed at
    // x = 2520.
    const auto boutons = [this](forms::ControlArray<qorctl::StdBout>& tableau, int onglet,
                             std::initializer_list<const char16_t*> libelles) {
        int i = 0;
        for (const char16_t* libelle : libelles) {
            qorctl::StdBout& b = tableau.cree(i);
            b.Caption(QString::fromUtf16(libelle));
            place(b, onglet, 240 + i * 1140, 4800, 1080, 420);
            ++i;
        }
    };
    liste(ListFaxAtt, OngletAttente, 4440);
    boutons(FaxAttente, OngletAttente, { u"&Envoi", u"V&oir", u"&Supprimer" });
    liste(ListAnnu, OngletAnnuaire, 8940);
    boutons(BtAnnu, OngletAnnuaire, { u"&Créer", u"&Modifier", u"&Supprimer" });
    liste(ListEnvoi, OngletEnvois, 4440);
    boutons(BtEnvoi, OngletEnvois, { u"&Archive", u"&Purge" });
    liste(ListErreur, OngletErreurs, 4440);
    boutons(BtErreur, OngletErreurs, { u"&Envoi", u"V&oir", u"&Modifier", u"&Supprimer" });

    // The details.
    const QString numero = QStringLiteral("Numéro :"), creation = QStringLiteral("Date de création:"),
                  envoi = QStringLiteral("Date d'envoi:"), concepteur = QStringLiteral("Concepteur:"),
                  fichier = QStringLiteral("Nom du fichier:"), tentatives = QStringLiteral("Tentatives:"),
                  resultat = QStringLiteral("Résultat:");
    // These captions follow the order of the fields in afficheAttente, afficheEnvoi and
    // afficheErreur one for one. A field added on one side must be added at the same place on the
    // other.
    int i = 0;
    for (const QString& l : { numero, creation, envoi, concepteur, fichier, QStringLiteral("Nom du tiers:"),
             QStringLiteral("Titre:") })
        detail(DetailAttente + i, OngletAttente, l, 480 + 420 * i), ++i;
    i = 0;
    for (const QString& l : { creation, envoi, concepteur, QStringLiteral("Débit:"), QStringLiteral("Durée:"),
             QStringLiteral("Pages:"), tentatives, resultat })
        detail(DetailEnvoi + i, OngletEnvois, l, 480 + 420 * i), ++i;
    i = 0;
    for (const QString& l : { numero, creation, envoi, concepteur, fichier, tentatives, resultat })
        detail(DetailErreur + i, OngletErreurs, l, 480 + 420 * i), ++i;

    qorctl::StdBout& valider = Bouton.cree(core::kValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(6720, 5700, 1380, 420);
    qorctl::StdBout& quitter = Bouton.cree(core::kQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(8160, 5700, 1380, 420);
}

void frmFax::Form_Load()
{
    // Clears a cancellation request left from before, so that it does not carry over into this
    // opening of the window.
    etatFax().AnnulationFax = false;
    m_archive = false;
    m_envoi = false;
    m_fermeApresEnvoi = false;
    core::CentreFenetre(*this);
    core::RestaurePositionFiche(*this);
    for (forms::ListBox* l : { &ListFaxAtt, &ListAnnu, &ListEnvoi, &ListErreur, &ListUt })
        l->BackColor(core::FondListe());
    // Without an open fax database the window still appears, but with empty lists and settings not
    // read.
    if (etatFax().BaseFax.isNothing()) return;
    // Pictures no fax names any more are removed after a week.
    NettoieImagesFax();
    // Must come before litReglages, which selects rows of ListUt by comparing their codes with the
    // stored authorisations.
    remplitOrdinateurs();
    remplitTout();
    ListAnnu.TabStops({ 150 });
    for (forms::ListBox* l : { &ListFaxAtt, &ListEnvoi, &ListErreur }) l->TabStops({ 80 });
    litReglages();
}

void frmFax::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    // Nothing is recorded until a list is clicked or a field gets the focus, so the first
    // activation may leave the focus alone.
    if (!m_aReprendre) return;
    try {
        core::DonneFocus(*m_aReprendre);
    } catch (const vb::Erreur&) {
    }
}

// ---------------------------------------------------------------- lists

void frmFax::remplitOrdinateurs()
{
    // ListUt and m_codesUt are parallel: row i shows a name and m_codesUt[i] holds its code. They
    // are cleared and filled together.
    ListUt.Clear();
    m_codesUt.clear();
    QString table;
    try {
        // A failure here leaves the table empty, which leads to the INI list below instead of
        // stopping the loading.
        if (!core::base().DbDossier.isNothing()) table = session::LitTableUtilisateur(core::base().DbDossier);
    } catch (const vb::Erreur&) {
    }
    if (!table.isEmpty()) {
        // Entries are separated by "/@/" and each holds a code, "@@" and a name: "3@@Accueil"
        // gives code "3" and shows "Accueil". An entry without "@@" serves as both.
        for (const QString& entree : table.split(QStringLiteral("/@/"), Qt::SkipEmptyParts)) {
            if (m_codesUt.size() >= kNombreOrdinateurs) break;
            const qsizetype separateur = entree.indexOf(QStringLiteral("@@"));
            const QString code = separateur < 0 ? entree : entree.left(separateur);
            ListUt.AddItem(separateur < 0 ? entree : entree.mid(separateur + 2));
            m_codesUt << code;
        }
        return;
    }
    // Fallback on the "Réseau" section, whose keys have two digits: n = 7 reads "07". Blank keys
    // are skipped, so a row number need not match its key, and the name itself serves as the code.
    for (int n = 0; n < kNombreOrdinateurs; ++n) {
        const QString valeur
            = core::LitIni(QStringLiteral("Réseau"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))).trimmed();
        if (valeur.isEmpty()) continue;
        ListUt.AddItem(valeur);
        m_codesUt << valeur;
    }
    if (ListUt.ListCount() > 0) ListUt.ListIndex(0);
}

void frmFax::remplitTout()
{
    remplitAnnuaire();
    remplitAttente();
    InitJournal();
    remplitErreurs();
}

void frmFax::remplitListe(forms::ListBox& liste, const QString& table, bool enAttente)
{
    liste.Clear();
    // TextWidth works in twips while LargeurTitre is in pixels, hence the division: at 15 twips
    // per pixel, a text of 1950 twips measures 130.
    const double pixel = forms::Screen::TwipsPerPixelX;
    const auto largeur = [this, pixel](const QString& t) { return TextWidth(t) / pixel; };
    // Only the waiting list passes the ConcepteursListes filter; the journal, archive and error
    // lists pass none.
    const QList<LigneFax> lignes
        = LignesFax(table, enAttente ? std::optional<QString>(ConcepteursListes()) : std::nullopt);
    for (const LigneFax& l : lignes) {
        liste.AddItem(TexteLigneFax(l, largeur, LargeurTitre, enAttente));
        // The IdFax travels with the row, so a selection can be traced to its record without
        // relying on the displayed text. NewIndex is the row just added.
        liste.ItemData(liste.NewIndex(), l.idFax);
    }
}

void frmFax::remplitAnnuaire()
{
    // Read before Clear, which loses the selection. It is a row number, not a code: after row 3 of
    // ten is deleted, row 3 is the entry that followed it.
    const int avant = ListAnnu.ListIndex();
    ListAnnu.Clear();
    m_codesAnnu.clear();
    dao::Database& base = etatFax().BaseFax;
    if (!base.isNothing()) {
        try {
            dao::Recordset rs = base.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
            // Rows come in the order of the Code index, not sorted by name.
            rs.setIndex(QStringLiteral("Code"));
            const auto texte = [&rs](const char* champ) {
                const vb::Variant v = rs(QString::fromLatin1(champ)).Value();
                return vb::IsNull(v) ? QString() : vb::CStr(v);
            };
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                // The text and the code are added in the same pass, so that GetID can find the
                // code from the row number. The tab separates the two columns set by TabStops in
                // Form_Load.
                ListAnnu.AddItem(texte("Nom") + u'\t' + texte("NumFax"));
                m_codesAnnu << texte("Code");
            }
            rs.Close();
        } catch (const vb::Erreur&) {
        }
    }
    if (ListAnnu.ListCount() > 0) ListAnnu.ListIndex(avant >= 0 && avant < ListAnnu.ListCount() - 1 ? avant : 0);
    majBoutons();
}

void frmFax::remplitAttente()
{
    const int avant = ListFaxAtt.ListIndex();
    remplitListe(ListFaxAtt, QStringLiteral("ListeFax"), true);
    // Unlike the other lists, this one does not fall back on its first row. With no earlier
    // selection the details stay blank and the buttons disabled.
    if (avant >= 0 && avant < ListFaxAtt.ListCount() - 1) ListFaxAtt.ListIndex(avant);
    afficheAttente();
}

void frmFax::InitJournal()
{
    const int avant = ListEnvoi.ListIndex();
    // The same list serves the journal and the archive; m_archive picks the table here and again
    // in afficheEnvoi, so the flag must be set before this call.
    remplitListe(ListEnvoi, m_archive ? QStringLiteral("Archive") : QStringLiteral("Journal"), false);
    if (ListEnvoi.ListCount() > 0) ListEnvoi.ListIndex(avant >= 0 && avant < ListEnvoi.ListCount() - 1 ? avant : 0);
    afficheEnvoi();
}

void frmFax::remplitErreurs()
{
    remplitListe(ListErreur, QStringLiteral("Erreur"), false);
    if (ListErreur.ListCount() > 0) ListErreur.ListIndex(0);
    afficheErreur();
}

int frmFax::idSelectionne(const forms::ListBox& liste) const
{
    // Gives 0 when no valid row is selected; callers treat 0 as "no fax".
    const int i = liste.ListIndex();
    return i < 0 || i >= liste.ListCount() ? 0 : static_cast<int>(liste.ItemData(i));
}

// ---------------------------------------------------------------- details

void frmFax::affiche(int premier, const QString& table, const forms::ListBox& liste, const QStringList& champs)
{
    const QStringList v = champsDe(table, idSelectionne(liste), champs);
    // value(i) gives an empty string past the end of the list, so a missing row clears the labels
    // instead of leaving the details of the previous fax.
    for (int i = 0; i < champs.size(); ++i) Detail(premier + i).Caption(v.value(i));
    majBoutons();
}

void frmFax::afficheAttente()
{
    // The order matters beyond display: voir takes the file name from the fifth label.
    affiche(DetailAttente, QStringLiteral("ListeFax"), ListFaxAtt,
        { QStringLiteral("NumFax"), QStringLiteral("DateHeureCreat"), QStringLiteral("DateHeureEnv"),
            QStringLiteral("Concepteur"), QStringLiteral("FichierPCX"), QStringLiteral("NomTiers"),
            QStringLiteral("TitreFax") });
}

void frmFax::afficheEnvoi()
{
    affiche(DetailEnvoi, m_archive ? QStringLiteral("Archive") : QStringLiteral("Journal"), ListEnvoi,
        { QStringLiteral("DateHeureCreat"), QStringLiteral("DateHeureEnv"), QStringLiteral("Concepteur"),
            QStringLiteral("Debit"), QStringLiteral("Duree"), QStringLiteral("Page"), QStringLiteral("Tentative"),
            QStringLiteral("Resultat") });
}

void frmFax::afficheErreur()
{
    // NumFax must stay first, since corrigeNumero reads and rewrites the label at DetailErreur,
    // and FichierPCX fifth for voir.
    affiche(DetailErreur, QStringLiteral("Erreur"), ListErreur,
        { QStringLiteral("NumFax"), QStringLiteral("DateHeureCreat"), QStringLiteral("DateHeureEnv"),
            QStringLiteral("Concepteur"), QStringLiteral("FichierPCX"), QStringLiteral("Tentative"),
            QStringLiteral("Resultat") });
}

void frmFax::majBoutons()
{
    const auto choisie = [](const forms::ListBox& l) { return l.ListCount() > 0 && l.ListIndex() >= 0; };
    // No second send while one drives the modem.
    const bool libre = !m_envoi && !EnvoiFaxEnCours();
    const bool attente = choisie(ListFaxAtt);
    // With a row selected during a send, button 0 is disabled while viewing and deleting stay
    // available. With no row selected, the three are disabled.
    for (int i = 0; i < 3; ++i) FaxAttente(i).Enabled(attente && (i != kEnvoi || libre));
    const bool annuaire = choisie(ListAnnu);
    // The create button is left out because it needs no selection, as is the archive button of the
    // journal.
    BtAnnu(kModifier).Enabled(annuaire);
    BtAnnu(kSupprimerAnnu).Enabled(annuaire);
    BtEnvoi(kPurge).Enabled(choisie(ListEnvoi));
    const bool erreur = choisie(ListErreur);
    for (int i = 0; i < 4; ++i) BtErreur(i).Enabled(erreur && (i != kEnvoi || libre));
}

// ---------------------------------------------------------------- settings

void frmFax::litReglages()
{
    const QString util
        = LitParamFax(SectionFax, QStringLiteral("UTIL"), u'/' + company::IdentifiantOrdinateur() + u'/');
    Saisie(kPort).Text(LitParamFax(SectionFax, QStringLiteral("PORT")));
    Saisie(kEntete).Text(LitParamFax(SectionFax, QStringLiteral("ENTETE")));
    Saisie(kTentatives).Text(LitParamFax(SectionFax, QStringLiteral("TENTATIVE")));
    Saisie(kPrefixe).Text(LitParamFax(SectionFax, QStringLiteral("PREFIXE")));
    // Each code is searched with a slash on both sides, so code "1" is not found in "/12/".
    for (int i = 0; i < ListUt.ListCount() && i < m_codesUt.size(); ++i)
        ListUt.Selected(i, util.contains(u'/' + m_codesUt.at(i) + u'/'));
    majBoutons();
}

void frmFax::ecritReglages()
{
    QString util;
    // Each code gets its own pair of slashes: selecting "1" and "3" gives "/1//3/", the form
    // litReglages searches.
    for (int i = 0; i < ListUt.ListCount() && i < m_codesUt.size(); ++i)
        if (ListUt.Selected(i)) util += u'/' + m_codesUt.at(i) + u'/';
    EtatFax& e = etatFax();
    e.PortFax = Saisie(kPort).Text().trimmed();
    e.EnteteFax = Saisie(kEntete).Text().trimmed();
    e.PrefixeFax = Saisie(kPrefixe).Text().trimmed();
    const double tentatives = vb::Val(Saisie(kTentatives).Text());
    // Outside 1 to 9 the number in memory becomes 0: "3" gives 3, while an empty field gives 0.
    // The text stored below is the one typed, not this number.
    e.TentativesFax = tentatives >= 1 && tentatives <= 9 ? static_cast<int>(tentatives) : 0;
    EcritParamFax(SectionFax, QStringLiteral("UTIL"), util);
    EcritParamFax(SectionFax, QStringLiteral("PORT"), e.PortFax);
    EcritParamFax(SectionFax, QStringLiteral("ENTETE"), e.EnteteFax);
    EcritParamFax(SectionFax, QStringLiteral("TENTATIVE"), Saisie(kTentatives).Text().trimmed());
    EcritParamFax(SectionFax, QStringLiteral("PREFIXE"), e.PrefixeFax);
}

// ---------------------------------------------------------------- actions

void frmFax::envoie(bool enAttente)
{
    forms::ListBox& liste = enAttente ? ListFaxAtt : ListErreur;
    const int id = idSelectionne(liste);
    if (id == 0) {
        core::MsgBoite(SansSelection + QStringLiteral("de l'envoyer !"), QString());
        core::DonneFocus(liste);
        return;
    }
    // Events are still handled during a send, so this handler can be entered again; the flag stops
    // a second send from starting inside the first.
    if (m_envoi) return;
    // Leaves the archive view so that the list refreshed after the send is the current journal.
    if (m_archive) retourJournal();
    m_envoi = true;
    majBoutons();
    if (enAttente) EnvoieFaxEnAttente(id);
    else RenvoieFaxEnErreur(id);
    // Must be cleared before the Unload below, because Form_QueryUnload refuses to close while it
    // is set.
    m_envoi = false;
    if (m_fermeApresEnvoi) {
        // The user left during the send: the window goes now that it has ended.
        forms::Unload(*this);
        // The window has been unloaded, so the lists must not be filled again.
        return;
    }
    remplitAttente();
    InitJournal();
    remplitErreurs();
}

void frmFax::supprimeFax(bool enAttente)
{
    forms::ListBox& liste = enAttente ? ListFaxAtt : ListErreur;
    const QString table = enAttente ? QStringLiteral("ListeFax") : QStringLiteral("Erreur");
    const int id = idSelectionne(liste);
    if (id == 0) {
        core::MsgBoite(SansSelection + QStringLiteral("de le supprimer !"), QString());
        core::DonneFocus(liste);
        return;
    }
    // The record is read again in order to name its number in the question. If it has gone
    // meanwhile, no question is asked and only the details are refreshed.
    const QStringList v = champsDe(table, id, { QStringLiteral("NumFax") });
    if (!v.isEmpty()) {
        if (core::MsgBoite(QStringLiteral("i#Etes-vous sûr de vouloir supprimer l'enregistrement ") + v.at(0), QString(),
                QStringLiteral("&Oui;+-&Non"))
            != 1)
            return;
        if (enAttente) {
            SupprimeFaxEnAttente(id);
            remplitAttente();
        } else {
            SupprimeFaxEnErreur(id);
            remplitErreurs();
        }
    }
    // Also clears the details when the record had already disappeared.
    if (enAttente) afficheAttente();
    else afficheErreur();
}

void frmFax::supprimeAnnuaire()
{
    const QString code = GetID();
    if (code.isEmpty()) {
        core::MsgBoite(SansSelection + QStringLiteral("de le supprimer !"), QString());
        core::DonneFocus(ListAnnu);
        return;
    }
    dao::Database& base = etatFax().BaseFax;
    try {
        dao::Recordset rs = base.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
        // Optimistic locking: the record is locked when it is written, not while the question
        // waits for an answer.
        rs.setLockEdits(false);
        // An entry already gone from the table is passed over without a question or a message.
        if (core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(code) })) {
            const vb::Variant nom = rs(QStringLiteral("Nom")).Value();
            if (core::MsgBoite(QStringLiteral("i#Etes-vous sûr de vouloir supprimer l'enregistrement ")
                        + (vb::IsNull(nom) ? QString() : vb::CStr(nom)),
                    QString(), QStringLiteral("&Oui;+-&Non"))
                == 1) {
                core::SupprimeEnregistrement(rs);
                // The directory is read again through its own recordset, while the one used for
                // the deletion is still open.
                remplitAnnuaire();
            }
        }
        rs.Close();
    } catch (const vb::Erreur&) {
    }
    core::DonneFocus(ListAnnu);
}

void frmFax::voir(int detailFichier)
{
    // One viewer a request, side by side.
    frmPic& f = forms::Nouvelle<frmPic>();
    forms::Load(f);
    core::OuvreFenetre(this, f);
    // The path is the data folder followed by the file name shown in the detail label, so that
    // label must match the selected fax. The window is tested first because it may no longer be
    // loaded once OuvreFenetre returns.
    if (f.Loaded()) f.AffPicture(core::programme().RepDonnees + Detail(detailFichier).Caption());
}

void frmFax::corrigeNumero()
{
    const int id = idSelectionne(ListErreur);
    QString numero = Detail(DetailErreur).Caption();
    // RenvNumFax hands the new number back through its argument; when it returns false, neither
    // the label nor the database is touched.
    if (frmModifFax::RenvNumFax(this, numero)) {
        Detail(DetailErreur).Caption(numero);
        if (!ModifieNumeroFaxEnErreur(id, numero))
            core::MsgBoite(QStringLiteral("!#Le numéro de cette télécopie n'a pas pu être modifié."), Caption());
    }
    core::DonneFocus(ListErreur);
}

void frmFax::purge()
{
    QString choix;
    int jours = 0;
    // The evaluation order matters: if the dialog returns false, the purge is not run and no
    // failure is reported. "ANNUL" is passed as it stands; other choices pass the number of days,
    // so 30 becomes "30".
    if (frmPurgeFax::GetStylePurge(choix, jours)
        && !PurgeJournalFax(choix == QLatin1String("ANNUL") ? choix : QString::number(jours)))
        core::MsgBoite(QStringLiteral("!#Le journal des émissions n'a pas pu être purgé."), Caption());
    InitJournal();
    core::DonneFocus(ListEnvoi);
}

void frmFax::retourJournal()
{
    // The flag comes before the refill because InitJournal chooses its table from it.
    m_archive = false;
    InitJournal();
}

void frmFax::SetModeArchive()
{
    m_archive = true;
    InitJournal();
}

QString frmFax::GetID() const
{
    // Relies on m_codesAnnu following the rows of ListAnnu. An empty result means no selection,
    // which supprimeAnnuaire reports to the user.
    const int i = ListAnnu.ListIndex();
    return i < 0 || i >= m_codesAnnu.size() ? QString() : m_codesAnnu.at(i);
}

void frmFax::MovePrevious()
{
    if (ListAnnu.ListCount() == 0) return;
    // Moves from the remembered position, not from the current ListIndex, and stops at the first
    // row: from 0 it stays at 0.
    m_positionAnnu = std::max(0, m_positionAnnu - 1);
    ListAnnu.ListIndex(m_positionAnnu);
}

void frmFax::MoveNext()
{
    if (ListAnnu.ListCount() == 0) return;
    // Stops at the last row: with five rows, position 4 stays at 4.
    m_positionAnnu = std::min(ListAnnu.ListCount() - 1, m_positionAnnu + 1);
    ListAnnu.ListIndex(m_positionAnnu);
}

void frmFax::Bouton_Click(int Index)
{
    if (Index == core::kValider) {
        // The settings are saved at once even during a send; only the closing is put off.
        ecritReglages();
        if (m_envoi) m_fermeApresEnvoi = true;
        else forms::Unload(*this);
        return;
    }
    if (!m_envoi) {
        forms::Unload(*this);
        return;
    }
    // "Oui" asks for the send to stop through the shared AnnulationFax flag and leaves the window
    // open. Another answer lets the send go on and closes the window afterwards.
    if (core::MsgBoite(QStringLiteral("i#Vous avez demandé l'annulation de l'émission du fax.@Confirmez-vous cette action ?"),
            QStringLiteral("Confirmation"), QStringLiteral("&Oui;+-&Non"))
        == 1) {
        etatFax().AnnulationFax = true;
        return;
    }
    // The window goes once the send has ended.
    m_fermeApresEnvoi = true;
}

// ---------------------------------------------------------------- keys and unloading

void frmFax::Form_KeyDown(int& KeyCode, int Shift)
{
    // Ignores keys that reach this form while another window is the active one.
    if (forms::Screen::ActiveForm() != this) return;
    const int dernier = Onglet.Tabs() - 1;
    if (KeyCode == forms::vbKeyPageUp) {
        KeyCode = 0;
        // Page keys go round the tabs: with five, Page Up on tab 0 goes to 4 and Page Down on 4
        // returns to 0.
        Onglet.Tab(Onglet.Tab() == 0 ? dernier : Onglet.Tab() - 1);
    } else if (KeyCode == forms::vbKeyPageDown) {
        KeyCode = 0;
        Onglet.Tab(Onglet.Tab() == dernier ? 0 : Onglet.Tab() + 1);
    } else {
        core::GereTouches(*this, KeyCode, Shift);
    }
}

void frmFax::Form_KeyPress(int& KeyAscii)
{
    // KeyPreview lets the form see the character first, so the controls do not receive Escape.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmFax::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (!m_envoi) return;
    // A send waits inside this window's handler: the window stays until it has ended.
    Cancel = 1;
    // The close box counts as Quitter and asks the question. m_envoi is set at this point, so
    // Bouton_Click cannot call Unload again from here. Other causes of closing ask nothing and
    // simply wait for the send to end.
    if (UnloadMode == forms::vbFormControlMenu)
        Bouton_Click(core::kQuitter);
    else m_fermeApresEnvoi = true;
}

void frmFax::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::MemorisePositionFiche(*this);
    // Once the codes are cleared, GetID returns an empty string, even if the form object is still
    // used after unloading.
    m_codesAnnu.clear();
    m_codesUt.clear();
    core::FermeFenetre(*this);
}

// Connects the fax windows to callers that know them only through hooks or by name: the mailing
// hooks drive the directory window, and the session command opens the mode dialog. Nothing is
// opened here; the functions run when called.
void enregistreFenetresGestion()
{
    CrochetsMailingFax& mailing = crochetsMailingFax();
    mailing.ouvre = [] { forms::Instance<frmAnnuaire>().ActiveModeMail(); };
    mailing.signale = [](const QString& numero, const QString& nom) {
        frmAnnuaire& f = forms::Instance<frmAnnuaire>();
        // Results are passed on only while the directory is loaded in mailing mode. If the user
        // has closed it or it serves ordinary use, the report is dropped.
        if (f.Loaded() && f.modeMailing()) f.ModifMail(numero, nom);
    };
    mailing.ferme = [] {
        frmAnnuaire& f = forms::Instance<frmAnnuaire>();
        if (f.Loaded() && f.modeMailing()) f.FermeModeMail();
    };
    session::EnregistreOuvreur(QStringLiteral("frmChoixFax"), [](const QVariantList&) {
        core::OuvreFenetre(forms::Screen::ActiveForm(), forms::Instance<frmChoixFax>());
    });
}

} // namespace fax
