/*
 * Lets the user view, edit and save a company's general information: identity, fiscal years,
 * currency and the link to a financial folder. Form_Load reads the record into m_charge and
 * affiche puts it on screen; fiche() later rebuilds a record from the screen, which valide has
 * checked and then saved. Some edits act as soon as a field is left or a box is clicked, such as
 * renaming the folder or changing the currency. While m_maj is raised, the exit and click handlers
 * ignore changes the code itself makes.
 */
#include "shell/fenetres/frmrensgen.h"

#include "company/droitsleves.h"
#include "company/lienfinancier.h"
#include "company/reglesexercices.h"
#include "company/reservations.h"
#include "core/devises.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/html.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "dialogs/fenetres/frmmemo.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/fenetres/fichesaisie.h"
#include "session/fenetres/telephonie.h"
#include "session/listes.h"
#include "session/servicessaisie.h"
#include "session/societe.h"
#include "shell/dossiers.h"

namespace shell {

namespace {

    // The option number taken through VerifDroit when the window opens and given back through
    // LibereOption; both sides must use the same one.
    constexpr int kOption = 7;
    // The fields.
    constexpr int kCode = 0, kNom = 1, kAdresse = 2, kSuite = 3, kCpVille = 4, kTelephone = 5, kFax = 6,
                  kInternet = 7, kSiret = 8, kApe = 9, kNii = 10, kRegime = 11, kSite = 12, kMobile = 13;
    // Fields and boxes share one run of numbers without overlap, because labels are created under
    // the index of either: label 24 heads the two period boxes, 29 the two currency boxes and 34
    // the master box. A new field or box needs a number unused in both lists.
    constexpr int kDebutN = 20, kFinN = 21, kDebutN1 = 22, kFinN1 = 23, kRegul = 26, kDecimales = 28, kCours = 31,
                  kJournal = 32, kDossierF = 33;
    // The boxes.
    constexpr int kExerciceN = 24, kExerciceN1 = 25, kEncaissements = 27, kFranc = 29, kEuro = 30, kMaitre = 34;
    // The buttons.
    constexpr int kTva = 2;
    // The pages.
    constexpr int kPageSociete = 0, kPageExercices = 1, kPageFinancier = 2;

    // Turns a variant into a date without throwing: null, empty or unconvertible values all give
    // an invalid QDate, so the caller must be ready for one.
    QDate dateDe(const vb::Variant& v)
    {
        if (v.isNull() || v.isEmpty()) return {};
        try {
            return vb::versQDate(vb::CDate(v));
        } catch (const vb::Erreur&) {
            return {};
        }
    }

} // namespace

// Takes the option before the window is made. If OuvreFenetre refuses the window, the option is
// given back here; otherwise Form_Unload does it when the window closes.
void OuvreRenseignementsGeneraux()
{
    if (!session::VerifDroit(kOption)) return;
    if (!core::OuvreFenetre(core::FenetrePrincipale(), forms::Nouvelle<FrmRensGen>()))
        session::LibereOption(kOption);
}

// The creation path takes no option, and for that reason Form_Unload releases none while
// m_creation is set. The mode is chosen before Show, since the modal window is already loaded and
// used during that call.
void OuvreRenseignementsGenerauxCreation()
{
    FrmRensGen& f = forms::Nouvelle<FrmRensGen>();
    f.OptionCreation(true);
    f.Show(forms::vbModal);
}

FrmRensGen::FrmRensGen()
    : forms::Form(QStringLiteral("FrmRensGen"))
{
}

// Puts a field, and its label if it has one, on a page. The field starts 1860 to the right of x,
// so x = 120 gives 1980, the same column where the boxes are placed directly. The label sits 30
// lower than the field to line up with its text.
void FrmRensGen::place(int onglet, int index, const QString& libelle, double x, double y, double largeur)
{
    // An empty caption creates no label at all, as for the second address line, so Libelle has no
    // element under that index.
    if (!libelle.isEmpty()) {
        qorctl::StdLabel& l = Libelle.cree(index);
        l.Caption(libelle);
        l.Move(x, y + 30, 1800, 285);
        Onglets.placeDansOnglet(l, onglet);
    }
    qorctl::StdSais& s = saisie.cree(index);
    s.Move(x + 1860, y, largeur, 330);
    Onglets.placeDansOnglet(s, onglet);
}

// Unlike place(), x is used as it stands, because the box carries its own caption and needs no
// room for a label on its left.
void FrmRensGen::coche(int onglet, int index, const QString& libelle, double x, double y)
{
    qorctl::StdCoche& c = Coche.cree(index);
    c.Caption(libelle);
    c.Move(x, y, 1800, 300);
    Onglets.placeDansOnglet(c, onglet);
}

// Creates the controls and then connects their events. An element has to be created before it is
// configured through its index, so each place() or coche() comes ahead of the settings for that
// control.
void FrmRensGen::Construit()
{
    Caption(session::rensgen::TitreFenetre);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 9000, 6900);
    Onglets.Move(120, 120, 8640, 5400);
    Onglets.Tabs(3);
    Onglets.TabCaption(kPageSociete, QStringLiteral("&Société"));
    Onglets.TabCaption(kPageExercices, QStringLiteral("&Exercices et monnaie"));
    Onglets.TabCaption(kPageFinancier, QStringLiteral("&Lien financier"));

    // The company.
    struct Champ
    {
        int index;
        const char* libelle;
        const char* param;
        double x, y, largeur;
    };
    // One row per text field of the company page, so that position, caption and input rule stay
    // together. The tax regime is left out because it takes another field type and a list of
    // choices.
    const Champ societe[] = {
        { kCode, "Nom du dossier:", "A8 Car=M Fil=[A-Z][0-9]", 120, 480, 1500 },
        { kNom, "Raison Sociale:", "A50", 120, 870, 5000 },
        { kAdresse, "Adresse:", "A30", 120, 1260, 4000 },
        { kSuite, "", "A30", 120, 1650, 4000 },
        { kCpVille, "Code postal, ville:", "A30", 120, 2040, 4000 },
        { kTelephone, "Téléphone:", "A30 Rch", 120, 2430, 2400 },
        { kFax, "Télécopie:", "A30 Rch", 4500, 2430, 2100 },
        { kMobile, "Tél. mobile", "A30 Rch", 120, 2820, 2400 },
        { kInternet, "Adresse e-mail:", "A100 Rch", 120, 3210, 4500 },
        { kSite, "Site Internet", "A255 Rch", 120, 3600, 4500 },
        { kSiret, "Siret:", "A30", 120, 3990, 2400 },
        { kApe, "Code A.P.E:", "A30", 4500, 3990, 2100 },
        { kNii, "N° Intra.:", "A30", 120, 4380, 2400 },
    };
    for (const Champ& c : societe) {
        place(kPageSociete, c.index, QString::fromUtf8(c.libelle), c.x, c.y, c.largeur);
        saisie(c.index).TypeChamp(0);
        saisie(c.index).Param(QString::fromUtf8(c.param));
    }
    place(kPageSociete, kRegime, QStringLiteral("Régime fiscal :"), 4500, 4380, 2100);
    saisie(kRegime).TypeChamp(3);
    saisie(kRegime).Format(QStringLiteral("Réel &Normal;Réel &Simplifié"));

    // The fiscal years and the currency.
    const Champ dates[] = {
        { kDebutN, "Début Exercice N:", "", 120, 480, 1000 },
        { kFinN, "Fin Exercice N:", "", 4300, 480, 1000 },
        { kDebutN1, "Début Exercice N+1:", "", 120, 870, 1000 },
        { kFinN1, "Fin Exercice N+1:", "", 4300, 870, 1000 },
    };
    for (const Champ& c : dates) {
        place(kPageExercices, c.index, QString::fromUtf8(c.libelle), c.x, c.y, c.largeur);
        saisie(c.index).TypeChamp(2);
        saisie(c.index).Format(QStringLiteral("MA;R"));
    }
    // Year N+1 is not typed: controleDates fills both of its fields from the checked dates of year
    // N.
    saisie(kDebutN1).LectureSeule(1);
    saisie(kFinN1).LectureSeule(1);
    qorctl::StdLabel& periode = Libelle.cree(kExerciceN);
    periode.Caption(QStringLiteral("Période de saisie:"));
    periode.Move(120, 1290, 1800, 285);
    Onglets.placeDansOnglet(periode, kPageExercices);
    coche(kPageExercices, kExerciceN, QStringLiteral("Exercice N"), 1980, 1260);
    coche(kPageExercices, kExerciceN1, QStringLiteral("Exercice N+1"), 4300, 1260);
    place(kPageExercices, kRegul, QStringLiteral("Calcul du résultat:"), 120, 1650, 1100);
    saisie(kRegul).TypeChamp(2);
    saisie(kRegul).Format(QStringLiteral("JMA"));
    saisie(kRegul).LectureSeule(1);
    coche(kPageExercices, kEncaissements, QStringLiteral("TVA/encaissements:"), 4300, 1650);
    // The box only shows the value held in the record; it cannot be clicked, and fiche() does not
    // read it back.
    Coche(kEncaissements).Enabled(false);
    place(kPageExercices, kDecimales, QStringLiteral("Nb de décimales:"), 120, 2040, 500);
    saisie(kDecimales).TypeChamp(1);
    saisie(kDecimales).Param(QStringLiteral("N1.0 Plg=0-3"));
    qorctl::StdLabel& monnaie = Libelle.cree(kFranc);
    monnaie.Caption(QStringLiteral("Monnaie de réf.:"));
    monnaie.Move(120, 2460, 1800, 285);
    Onglets.placeDansOnglet(monnaie, kPageExercices);
    coche(kPageExercices, kFranc, QStringLiteral("Franc"), 1980, 2430);
    coche(kPageExercices, kEuro, QStringLiteral("Euro"), 4300, 2430);
    place(kPageExercices, kCours, QStringLiteral("Cours de l'Euro:"), 120, 2820, 1200);
    saisie(kCours).TypeChamp(1);
    saisie(kCours).Param(QStringLiteral("N2.5"));
    // The legal rate: shown, never typed.
    saisie(kCours).LectureSeule(1);
    place(kPageExercices, kJournal, QStringLiteral("Journal O.D.:"), 120, 3210, 1000);
    saisie(kJournal).TypeChamp(0);
    saisie(kJournal).Param(QStringLiteral("A5 Car=M Rch"));

    // The financial module.
    place(kPageFinancier, kDossierF, QStringLiteral("Dossier Financier :"), 120, 480, 1500);
    saisie(kDossierF).TypeChamp(0);
    saisie(kDossierF).Param(QStringLiteral("A8 Car=M Rch"));
    qorctl::StdLabel& maitre = Libelle.cree(kMaitre);
    maitre.Caption(QStringLiteral("Maître / Financier :"));
    maitre.Move(120, 900, 1800, 285);
    Onglets.placeDansOnglet(maitre, kPageFinancier);
    coche(kPageFinancier, kMaitre, QString(), 1980, 870);

    const struct
    {
        int index;
        const char* legende;
        double x;
    } boutons[] = {
        { core::kValider, "&Valider;F2", 120 },
        { kTva, "&TVA;F6", 2100 },
        { core::kNote, "&Note;F12", 4080 },
        { core::kQuitter, "&Quitter;Echap", 7020 },
    };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(b.x, 5700, 1740, 420);
    }
    Bouton(core::kNote).ToolTipText(QStringLiteral("Notes"));
    Bouton(core::kNote).Image(9);

    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // Remembers the field that last had the focus, because ActionListe needs to know where to
    // write once the list window has taken the focus away.
    saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        if (Loaded()) m_dernierChamp = Index;
    });
    // Exit checks wait until the form is loaded and stay silent while m_maj is raised, otherwise
    // text set by the code would be checked as if the user had typed it.
    saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) {
        if (Loaded() && !m_maj) sortieChamp(Index);
    });
    saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { AppelRech(Index); });
    // The same guard for the boxes: without m_maj, unticking one currency box from code would run
    // changeMonnaie again.
    Coche.lie(&forms::CheckBox::Click, [this](int Index) {
        if (Loaded() && !m_maj) clicCoche(Index);
    });
    // note() uses this index to put the focus back on the box that was left last.
    Coche.lie(&forms::Control::LostFocus, [this](int Index) {
        if (Loaded()) m_derniereCoche = Index;
    });
}

// Loads the record and keeps two values apart from the screen: the note, which has no field of its
// own, and the financial folder code. When GereErreur answers true to a load error, the window
// unloads itself.
void FrmRensGen::Form_Load()
{
    core::CentreFenetre(*this);
    try {
        m_charge = m_logique.charge();
        m_note = m_charge.fiche.note;
        // The reference value for sortieDossierFinancier, which compares the typed code with it to
        // tell a removed link from a replaced one.
        m_dossierF = m_charge.fiche.dossierF;
        affiche();
    } catch (const vb::Erreur& e) {
        if (core::GereErreur(QStringLiteral("Renseignement généraux FL)"), e.numero(), e.description())) {
            m_fermetureProgramme = true;
            forms::Unload(*this);
        }
    }
}

// Copies the loaded record to the screen with m_maj raised, so that filling the fields and boxes
// sets off neither the exit checks nor the click handlers. It then enables or locks the controls
// according to what the company already contains.
void FrmRensGen::affiche()
{
    m_maj = true;
    const session::FicheSociete& f = m_charge.fiche;
    const core::DossierOuvert& d = core::dossier();
    saisie(kCode).Text(d.CodeDossier);
    saisie(kNom).Text(f.nom);
    saisie(kAdresse).Text(f.adresse);
    saisie(kSuite).Text(f.suite);
    saisie(kCpVille).Text(f.cpVille);
    saisie(kSiret).Text(f.siret);
    saisie(kTelephone).Text(f.telephone);
    saisie(kFax).Text(f.fax);
    saisie(kInternet).Text(f.internet);
    saisie(kApe).Text(f.ape);
    saisie(kNii).Text(f.nii);
    saisie(kMobile).Text(f.telMobile);
    saisie(kSite).Text(f.siteInternet);
    saisie(kDebutN).Text(session::MoisAnnee(f.datDebN));
    saisie(kFinN).Text(session::MoisAnnee(f.datFinN));
    saisie(kDebutN1).Text(session::MoisAnnee(f.datDebN1));
    saisie(kFinN1).Text(session::MoisAnnee(f.datFinN1));
    saisie(kRegul).Text(f.regulGestion.isNull() ? QString() : vb::Format(f.regulGestion, QStringLiteral("dd/mm/yy")));
    Coche(kEncaissements).Valeur(f.flEnc ? 1 : 0);
    saisie(kDecimales).Text(QString::number(f.nbreDec));
    // The two boxes are always filled as opposites: F ticks Franc, and any other currency code,
    // even an empty one, ticks Euro.
    Coche(kFranc).Valeur(f.monnaie == QLatin1String("F") ? 1 : 0);
    Coche(kEuro).Valeur(f.monnaie == QLatin1String("F") ? 0 : 1);
    saisie(kCours).Text(session::rensgen::TexteCoursEuro);
    saisie(kJournal).Text(f.journalOD);
    saisie(kDossierF).Text(f.dossierF);
    saisie(kRegime).Text(f.regFiscal);
    // The stored period covers both boxes: 0 ticks N alone, 1 ticks N+1 alone and 2 ticks both.
    Coche(kExerciceN).Valeur(f.exerEnCours == 0 || f.exerEnCours == 2 ? 1 : 0);
    Coche(kExerciceN1).Valeur(f.exerEnCours >= 1 ? 1 : 0);
    const bool sansFinancier = core::programme().SansFinancier;
    saisie(kDossierF).Enabled(!sansFinancier);
    // The master box needs more than the financial module: it stays disabled until a financial
    // link object exists.
    Coche(kMaitre).Enabled(!sansFinancier && !company::etatFinancier().LienFinancier.IsNothing());
    Coche(kMaitre).Valeur(company::EstMaitreFinancier() ? 1 : 0);
    // Carried-forward vouchers fix the start of year N; the currency stays once vouchers exist,
    // and a company of an existing year keeps its code only through a renaming.
    saisie(kDebutN).Enabled(!m_charge.reportsPresents);
    // A first voucher date is present only when the company has vouchers, so it serves as the test
    // for locking the currency.
    const bool ecritures = m_charge.dmin.has_value();
    Coche(kFranc).Enabled(!ecritures);
    Coche(kEuro).Enabled(!ecritures);
    // Image 10 marks a note with text and 9 an empty one; note() applies the same rule after
    // editing.
    Bouton(core::kNote).Image(m_note.isEmpty() ? 9 : 10);
    m_maj = false;
}

void FrmRensGen::Form_Activate()
{
    core::ModeFleches(-1);
    core::ecran().PointeurSouris(core::PointeurDefaut);
    core::AfficheStatut(QString());
}

void FrmRensGen::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

// Starts from the loaded record and overwrites only what is read here, so the remaining members
// keep their loaded values. Among these are the year dates and the current period, which valide
// passes to enregistre separately.
session::FicheSociete FrmRensGen::fiche() const
{
    session::FicheSociete f = m_charge.fiche;
    // The control arrays are reached through a const_cast because this method is const; the two
    // helpers only read.
    auto t = [this](int i) { return const_cast<FrmRensGen*>(this)->saisie(i).Text(); };
    auto c = [this](int i) { return const_cast<FrmRensGen*>(this)->Coche(i).Valeur() != 0; };
    f.nom = t(kNom);
    f.adresse = t(kAdresse);
    f.suite = t(kSuite);
    f.cpVille = t(kCpVille);
    f.telephone = t(kTelephone);
    f.fax = t(kFax);
    f.internet = t(kInternet);
    f.siret = t(kSiret);
    f.ape = t(kApe);
    f.nii = t(kNii);
    f.telMobile = t(kMobile);
    f.siteInternet = t(kSite);
    // Only S, in either case and with surrounding spaces ignored, gives the simplified regime;
    // everything else, an empty field included, is stored as N.
    f.regFiscal = t(kRegime).trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    // Kept between 0 and 3: 5 becomes 3, and text that is not a number becomes 0 because toInt
    // yields 0 for it.
    f.nbreDec = qBound(0, t(kDecimales).trimmed().toInt(), 3);
    f.journalOD = t(kJournal).trimmed().toUpper();
    f.monnaie = company::MonnaieDesCases(c(kFranc));
    f.dossierF = t(kDossierF).trimmed().toUpper();
    f.note = m_note;
    return f;
}

// Checks, saves, runs the follow-up windows and closes, in that order. A refusal leaves the window
// open with nothing saved. An exception goes up to Bouton_Click, and if it comes from the save,
// neither the follow-ups nor the closing below take place.
void FrmRensGen::valide()
{
    const session::FicheSociete f = fiche();
    const session::RenseignementsGeneraux::Verification v = m_logique.verifie(f, m_creation, saisie(kCode).Text().trimmed(),
        saisie(kDebutN).Text().trimmed(), saisie(kDebutN1).Text().trimmed(), saisie(kDossierF).Enabled(), m_charge);
    if (!v.accepte) {
        // The field to correct may be on a hidden page, so the page is passed along with the
        // control.
        if (v.focus == session::RenseignementsGeneraux::Verification::Focus::Nom)
            core::DonneFocusOnglet(&saisie(kNom), kPageSociete);
        else if (v.focus == session::RenseignementsGeneraux::Verification::Focus::DossierFinancier)
            core::DonneFocusOnglet(&saisie(kDossierF), kPageFinancier);
        return;
    }
    // The check decides which follow-ups are due; both answers are kept now and acted on once the
    // record has been saved.
    m_copie = v.copie;
    m_controle = v.controleLivres;
    // Dates and periods go in as they stand on screen, since the record f still holds the loaded
    // ones.
    m_logique.enregistre(f, saisie(kDebutN).Text(), saisie(kFinN).Text(), saisie(kDebutN1).Text(),
        saisie(kFinN1).Text(), Coche(kExerciceN).Valeur() != 0, Coche(kExerciceN1).Valeur() != 0);
    m_isOk = true;
    {
        // This object lives until the end of the block, so both follow-up windows are opened and
        // waited for while it exists, and it is gone before the form unloads.
        const company::DroitsLeves leves;
        // The book check and the copy belong to other parts of the program: they run, and are
        // waited for, once they are there.
        if (m_controle && session::OuvreurEnregistre(QStringLiteral("FrmControle"))) {
            session::OuvreFenetreParNom(QStringLiteral("FrmControle"), { 1 });
            core::AttendFermetureForm(QStringLiteral("FrmControle"));
        }
        // The copy starts after the book check window has closed. Its argument is 0 for the
        // standard copy and 1 for the other kind.
        if (m_copie != session::RenseignementsGeneraux::Copie::Aucune && session::OuvreurEnregistre(QStringLiteral("frmCopyData"))) {
            session::OuvreFenetreParNom(QStringLiteral("frmCopyData"),
                { m_copie == session::RenseignementsGeneraux::Copie::Standard ? 0 : 1 });
            core::AttendFermetureForm(QStringLiteral("frmCopyData"));
        }
    }
    // The flag tells Form_QueryUnload that the program itself is closing the window, so the unload
    // is not turned back into a click on Quitter.
    m_fermetureProgramme = true;
    forms::Unload(*this);
}

// Leaves without saving the fields. The financial link is set up again from the record in the
// database, not from the screen, so a folder code typed but not saved has no effect on it. The
// window closes even if this fails.
void FrmRensGen::quitte()
{
    try {
        const std::optional<session::FicheSociete> f = session::LitFicheSociete(core::base().DbDossier);
        company::EtatFinancier& e = company::etatFinancier();
        if (f && f->financier && !core::programme().SansFinancier) {
            // The state is filled in first, then the link is established, and the financial folder
            // is opened last. Without a financial side in the record, or without the module, the
            // link is released instead.
            e.LienFinancierDefini = true;
            e.DossierF = f->dossierF;
            company::EtablitLienFinancier();
            company::OuvreDossierFinancier(f->dossierF);
        } else {
            company::LibereFinancier();
        }
    } catch (const vb::Erreur& e) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"), e.numero(), e.description())) {
        }
    }
    m_fermetureProgramme = true;
    forms::Unload(*this);
}

// Edits the note in a memo window. The text stays in m_note and reaches the database only when
// valide saves the record built by fiche().
void FrmRensGen::note()
{
    // A negative index or a box that does not exist is skipped; otherwise the focus returns to the
    // last box left before the memo opens.
    if (m_derniereCoche >= 0 && Coche.existe(m_derniereCoche)) Coche(m_derniereCoche).SetFocus();
    m_note = dialogs::SaisieMemo(m_note, Caption());
    Bouton(core::kNote).Image(m_note.isEmpty() ? 9 : 10);
}

// The single entry for the buttons, also called by Form_QueryUnload for the close box. Exceptions
// from the actions end here, in gereErreur.
void FrmRensGen::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case core::kQuitter:
            quitte();
            break;
        case core::kValider:
            valide();
            break;
        case kTva:
            session::OuvreFenetreParNom(QStringLiteral("frmParamTVA"));
            break;
        case core::kNote:
            note();
            break;
        }
    } catch (...) {
        gereErreur(QStringLiteral(" (BC)"));
    }
}

// Answers a field's search request according to what the field holds: mail or web address, journal
// list, financial folder choice, telephone menu or calendar. Fields not named here do nothing.
void FrmRensGen::AppelRech(int Index)
{
    try {
        switch (Index) {
        case kInternet:
            core::OuvreAdresseMail(saisie(kInternet));
            break;
        case kSite:
            core::OuvreAdresseWeb(saisie(kSite));
            break;
        case kJournal: {
            const company::DroitsLeves leves;
            session::DemandeListe d;
            d.code = QStringLiteral("LJOURN");
            // The list is opened in this form's name; the user's choice comes back later through
            // ActionListe, not as a result of OuvreListe.
            d.proprietaire = Name();
            d.selection = true;
            // Restricts the list to type D, the same type sortieJournal demands, so a journal
            // picked here passes that check.
            d.parametre = QStringLiteral("Journaux.type = 'D'");
            d.avecParametre = true;
            session::OuvreListe(d);
            break;
        }
        case kDossierF: {
            const QString code = session::ChoixDossierFinancier();
            // An empty answer leaves the current code in place, so a choice that returns nothing
            // does not erase the link.
            if (!code.isEmpty()) saisie(kDossierF).Text(code);
            break;
        }
        case kTelephone:
        case kFax:
        case kMobile:
            session::MenuTelephone(saisie(Index));
            break;
        case kDebutN:
        case kFinN:
            session::PopupCalendrier(Name(), saisie(Index).Name(), Index);
            break;
        default:
            break;
        }
    } catch (...) {
        gereErreur(QStringLiteral(" (SRech)"));
    }
}

// Receives the actions of the journal list and ignores other lists. A choice writes the selected
// identifier into the field that last had the focus; button 2 opens the journal's card and writes
// back the code the card returns.
void FrmRensGen::ActionListe(core::ListeRendue& liste, const QString& typeListe, int& indexBouton)
{
    if (typeListe.compare(QStringLiteral("LJOURN"), Qt::CaseInsensitive) != 0) return;
    if (indexBouton == session::ActionChoixListe) {
        const vb::Variant id = liste.GetID();
        if (!id.isNull() && !id.isEmpty() && saisie.existe(m_dernierChamp)) saisie(m_dernierChamp).Text(vb::CStr(id));
    } else if (indexBouton == 2) {
        // The identifier is read before the list is closed, as it comes from the list itself. A
        // null one opens the card with an empty code.
        const vb::Variant id = liste.GetID();
        liste.Ferme();
        if (saisie.existe(m_dernierChamp))
            saisie(m_dernierChamp).Text(session::OuvreFicheListe(QStringLiteral("LJOURN"), id.isNull() ? QString() : vb::CStr(id)));
    }
}

// F7 opens a journal card from the journal field and only beeps elsewhere. Either way the key is
// set to 0 so that it is not handled further; other keys go to GereTouches.
void FrmRensGen::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (KeyCode == forms::vbKeyF7) {
            if (ActiveControl() == &saisie(kJournal))
                saisie(kJournal).Text(session::OuvreFicheSaisie(QStringLiteral("LJOURN"), saisie(kJournal)));
            else
                core::ecran().Bip();
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (...) {
        gereErreur(QStringLiteral(" (FKD)"));
    }
}

void FrmRensGen::Form_KeyPress(int& KeyAscii)
{
    // Escape is dropped at this stage because Form_KeyDown has already handed it to GereTouches.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmRensGen::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box is the Escape key; the program's own unloads and the end of the program go on.
    if (m_fermetureProgramme || UnloadMode != forms::vbFormControlMenu) return;
    // The unload in progress is cancelled first, then Quitter runs and starts its own. That second
    // unload finds m_fermetureProgramme set and passes the test above.
    Cancel = 1;
    Bouton_Click(core::kQuitter);
}

void FrmRensGen::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
    // Gives back the option taken at opening, except in creation, where none was taken, or when no
    // folder is open.
    if (!core::dossier().CodeDossier.isEmpty() && !m_creation) session::LibereOption(kOption);
}

// ---------------------------------------------------------------- fields left

void FrmRensGen::sortieChamp(int index)
{
    try {
        // Input the field has already flagged as wrong is not checked a second time here.
        if (qorctl::ErreurSaisie()) return;
        switch (index) {
        case kCode: {
            const QString code = saisie(kCode).Text().trimmed().toUpper();
            if (code == core::dossier().CodeDossier.toUpper()) break;
            // DossierTestOk must accept the code before the rename is tried. If either fails, the
            // open folder's code is put back under m_maj and the focus stays on the field.
            if (!DossierTestOk(code) || !RenommeDossier(code)) {
                m_maj = true;
                saisie(kCode).Text(core::dossier().CodeDossier);
                m_maj = false;
                saisie(kCode).GardeFocus();
            }
            break;
        }
        case kDebutN:
        case kFinN:
            // The argument says which date set off the check: 1 for the end of year N, 0 for its
            // start.
            if (!controleDates(index == kFinN ? 1 : 0)) saisie(index).GardeFocus();
            break;
        case kJournal:
            sortieJournal();
            break;
        case kDossierF:
            sortieDossierFinancier();
            break;
        default:
            break;
        }
    } catch (...) {
        gereErreur(QStringLiteral(" (SLF)"));
    }
}

// Gathers the screen state and the voucher limits, has company::ControleExercices judge the dates,
// then shows its result. It returns false only on a refusal, before any field or box has been
// changed; warnings are displayed but do not stop the update.
bool FrmRensGen::controleDates(int declencheur)
{
    company::ContexteExercices c;
    c.creation = m_creation;
    if (m_charge.dmin) c.premiereEcriture = m_charge.dmin;
    if (m_charge.dmax) c.derniereEcriture = m_charge.dmax;
    c.dernierMoisCloture = m_charge.dernierMoisCloture;
    c.franc = Coche(kFranc).Valeur() != 0;
    c.euro = Coche(kEuro).Valeur() != 0;
    c.debutModifiable = saisie(kDebutN).Enabled();
    c.focusSurPeriodes = ActiveControl() == &Coche(kExerciceN) || ActiveControl() == &Coche(kExerciceN1);
    c.arriveeParEntree = qorctl::KeyLostFocus() == forms::vbKeyReturn;
    c.butoir = vb::versQDate(core::DateButoirDevise());
    // The start is the first day of its month, the end the last day of its own.
    const vb::Variant finMois = core::FinDeMois(vb::Variant(saisie(kFinN).Text().trimmed()));
    // A start of 03/24 is sent as 01/03/24. The end takes the last day of its month, but when
    // FinDeMois gives nothing, the text is sent with 01/ in front and judged in that form.
    const QString fin = finMois.isEmpty() || finMois.isNull() ? QStringLiteral("01/") + saisie(kFinN).Text()
                                                              : vb::Format(finMois, QStringLiteral("dd/mm/yy"));
    const company::ExercicesControles r = company::ControleExercices(
        QStringLiteral("01/") + saisie(kDebutN).Text(), fin, declencheur, c);
    if (r.resultat == -1) {
        core::MsgBoite(r.refus.message, r.refus.titre);
        return false;
    }
    for (const company::MessageRegle& m : r.avertissements)
        core::MsgBoite(m.message, m.titre);
    // Raised for the whole update, since the boxes and dates set below would otherwise come back
    // through clicCoche and sortieChamp.
    m_maj = true;
    if (r.euroDecoche) {
        Coche(kEuro).Valeur(0);
        Coche(kFranc).Valeur(1);
    }
    if (r.francDecoche) {
        Coche(kFranc).Valeur(0);
        Coche(kEuro).Valeur(1);
    }
    // Read after the boxes have been corrected. The open folder's currency changes at once,
    // without waiting for the record to be saved.
    core::dossier().MonnaieDossier = company::MonnaieDesCases(Coche(kFranc).Valeur() != 0);
    // For a 24-month year, entry is put on year N alone: N is ticked and N+1 unticked.
    if (r.vingtQuatreMois) {
        Coche(kExerciceN).Valeur(1);
        Coche(kExerciceN1).Valeur(0);
    }
    Coche(kExerciceN).Enabled(r.periodesActives);
    Coche(kExerciceN1).Enabled(r.periodesActives);
    // The four months come back in a fixed order: start and end of N, then start and end of N+1.
    saisie(kDebutN).Text(r.mois.value(0));
    saisie(kFinN).Text(r.mois.value(1));
    saisie(kDebutN1).Text(r.mois.value(2));
    saisie(kFinN1).Text(r.mois.value(3));
    m_maj = false;
    return true;
}

// Accepts an empty code or an existing journal of type D. Anything else brings a message and holds
// the focus, leaving the typed text to be corrected.
void FrmRensGen::sortieJournal()
{
    const QString code = saisie(kJournal).Text().trimmed().toUpper();
    if (code.isEmpty() || session::servicesJournauxSociete().JournalExiste(code, QStringLiteral("D"))) return;
    core::MsgBoite(QStringLiteral("!#Le journal ") + code
            + QStringLiteral(" n'existe pas ou n'est pas un journal d'opérations diverses."),
        Caption());
    saisie(kJournal).GardeFocus();
}

// Settles what becomes of the old financial folder when its code changes. No question is asked if
// the code is the same or if there was none before. m_dossierF follows each accepted change, so
// leaving the field again does not repeat the question.
void FrmRensGen::sortieDossierFinancier()
{
    const QString nouveau = saisie(kDossierF).Text().trimmed().toUpper();
    const QString ancien = m_dossierF;
    if (nouveau == ancien || ancien.isEmpty()) {
        m_dossierF = nouveau;
        return;
    }
    const QString code = core::dossier().CodeDossier;
    if (nouveau.isEmpty()) {
        const int r = core::MsgBoite(
            QStringLiteral("?#Vous avez supprimé le lien entre le dossier ") + code
                + QStringLiteral("@de la comptabilité et le dossier ") + ancien
                + QStringLiteral(" du financier.@@- Si vous souhaitez conserver les données du dossier financier,@  "
                                 "vous devez impérativement lui déclarer un nouveau maître.@  Pour cela allez dans "
                                 "les renseignements généraux du dossier@  choisi comme maître, et cochez la case "
                                 "Maître. @   Vous pourrez ensuite supprimer le lien dans cette option.@@- Si vous ne "
                                 "souhaitez pas conserver les données, confirmez la suppression du dossier."),
            QStringLiteral("Lien financier"), QStringLiteral("&Supprimer;+-&Conserver"));
        // The link is undone whichever button is chosen; the argument is true only for the first,
        // Supprimer, and false for keeping the data.
        company::DelieDossierFinancier(r == 1);
        m_dossierF = nouveau;
        return;
    }
    const int r = core::MsgBoite(QStringLiteral("?#Vous avez remplacé le dossier ") + ancien + QStringLiteral(" par le dossier ")
            + nouveau + QStringLiteral("@Souhaitez-vous établir le lien avec un autre dossier financier ou renommer le dossier ")
            + ancien + QStringLiteral(" en ") + nouveau
            + QStringLiteral(" ?@- Si vous établissez un lien avec un autre dossier financier. Les données stockées dans le "
                             "dossier financier ")
            + ancien
            + QStringLiteral(" seront supprimées.@- Si vous renommez le dossier. Pensez à rétablir les liens avec les autres "
                             "applications.@Votre choix : "),
        QStringLiteral("Lien financier"), QStringLiteral("R&emplacer;&Renommer;+-Annuler"));
    // With FINA replaced by FINB, answer 1 unlinks FINA with its deletion and adopts FINB, answer
    // 2 renames FINA to FINB, and any other answer puts FINA back in the field.
    if (r == 1) {
        company::DelieDossierFinancier(true);
        m_dossierF = nouveau;
    } else if (r == 2) {
        company::RenommeDossierFinancier(nouveau);
        m_dossierF = nouveau;
    } else {
        m_maj = true;
        saisie(kDossierF).Text(ancien);
        m_maj = false;
    }
}

// ---------------------------------------------------------------- boxes

void FrmRensGen::remetCoche(int index, int valeur)
{
    // Sets a box without clicCoche reacting. m_maj ends up false whatever it was before, so a
    // caller that has raised it itself must raise it again afterwards.
    m_maj = true;
    Coche(index).Valeur(valeur);
    m_maj = false;
}

// Runs after the box has changed, so the values read here are the new ones and a refused change
// has to be undone.
void FrmRensGen::clicCoche(int index)
{
    try {
        switch (index) {
        case kExerciceN:
        case kExerciceN1: {
            bool n = Coche(kExerciceN).Valeur() != 0;
            bool n1 = Coche(kExerciceN1).Valeur() != 0;
            // CochePeriodes receives both states and which box was clicked, and may alter either
            // state; both boxes are therefore written again.
            company::CochePeriodes(n, n1, index == kExerciceN);
            remetCoche(kExerciceN, n ? 1 : 0);
            remetCoche(kExerciceN1, n1 ? 1 : 0);
            break;
        }
        case kFranc:
        case kEuro:
            changeMonnaie(index);
            break;
        case kMaitre: {
            const int nouveau = Coche(kMaitre).Valeur();
            // On refusal the click is reversed: a box just ticked, now 1, goes back to 0, and one
            // just cleared goes back to 1.
            if (!company::ChangeMaitreFinancier()) remetCoche(kMaitre, nouveau ? 0 : 1);
            break;
        }
        default:
            break;
        }
    } catch (...) {
        gereErreur(QStringLiteral(" (CLF)"));
    }
}

// Applies a click on either currency box. ChangementMonnaie decides whether it is refused, needs a
// question or passes directly; both boxes are then set from one result, so they remain opposites.
void FrmRensGen::changeMonnaie(int index)
{
    const bool euro = index == kEuro;
    const bool coche = Coche(index).Valeur() != 0;
    // An unreadable start month gives an invalid date here instead of an exception.
    const QDate debut = dateDe(session::PremierJourMois(saisie(kDebutN).Text()));
    const company::DecisionMonnaie dm
        = company::ChangementMonnaie(euro, coche, debut, vb::versQDate(core::DateButoirDevise()));
    bool accepte = true;
    if (dm.genre == company::DecisionMonnaie::Refusee) {
        core::MsgBoite(dm.texte.message, dm.texte.titre);
        accepte = false;
    } else if (dm.genre == company::DecisionMonnaie::Question) {
        accepte = core::MsgBoite(dm.texte.message, dm.texte.titre, dm.boutons) == 1;
    }
    // A refusal, or any answer but 1, reverses the wanted state: if Euro was wanted, voulu becomes
    // false and Franc is ticked again.
    const bool voulu = accepte ? dm.euroVoulu : !dm.euroVoulu;
    remetCoche(kEuro, voulu ? 1 : 0);
    remetCoche(kFranc, voulu ? 0 : 1);
    // MonnaieDesCases expects the state of the Franc box, hence the negation. The currency is
    // stored before Titre() is called.
    core::dossier().MonnaieDossier = company::MonnaieDesCases(!voulu);
    session::servicesOuverture().Titre();
}

// ---------------------------------------------------------------- folder operations

bool FrmRensGen::DossierCreer(const QString& code, bool silencieux)
{
    // The shell:: qualifier is needed in these forwarding methods: without it, the member of the
    // same name would call itself.
    return shell::DossierCreer(code, silencieux);
}

bool FrmRensGen::DossierEffacer(const QString& code)
{
    return shell::DossierEffacer(code);
}

// sortieChamp reaches the shell function through this member, because its unqualified call finds
// the class's own name first.
bool FrmRensGen::DossierTestOk(const QString& code)
{
    return shell::DossierTestOk(code);
}

// Creation mode is set before the work starts. From then on verifie and controleDates are told of
// it, and Form_Unload releases no option.
bool FrmRensGen::DossierNouveau()
{
    m_creation = true;
    return shell::DossierNouveau();
}

// Called from the catch blocks with a suffix that tells which handler failed. It returns true when
// the error closes the window and false when the user can carry on.
bool FrmRensGen::gereErreur(const QString& suffixe)
{
    if (core::GereErreur(Caption() + suffixe)) {
        m_fermetureProgramme = true;
        forms::Unload(*this);
        return true;
    }
    return false;
}

} // namespace shell
