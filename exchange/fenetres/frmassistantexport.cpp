/*
 * Leads the user through an export of entries: welcome, format, filters, destination and result,
 * with AffichePage setting the buttons after a move of m_pages. The preview, the final export and
 * the schema test all go through LanceExport, which builds the request from the fields, runs
 * ExporteVers with the wizard as its progress object, and keeps the outcome for Terminer and
 * Apercu. Events are processed during a run, so the state of the buttons and the current page are
 * what keep a second action from starting. Form_Load takes the option and changes shared database
 * settings, which Form_Unload gives back.
 */
#include "exchange/fenetres/frmassistantexport.h"

#include "dialogs/fenetres/decorassistant.h"

#include "company/droitsleves.h"
#include "company/reservations.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "editions/criteres.h"
#include "exchange/basefinanciere.h"
#include "exchange/envoi.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "print/fenetres/frmsaisemail.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace exchange {

namespace {

    const QString kTitre = QStringLiteral("Assistant Expert Comptable : Export ");
    // The help topic of the ECX exchanges.
    constexpr int kAideExport = 6182;
    const QString kCliquezTerminer = QStringLiteral("Cliquez sur 'Terminer' pour lancer l'export");
    // The same number has to go to VerifAccesPoste and to LibereOption, or the option taken at the
    // load is not the one released.
    constexpr int kOption = 141;
    // The journal list's call-back that positions the list once it is open.
    constexpr int kActionPositionne = -3;
    // These are indexes into Page and into the control arrays built per page, so changing one
    // moves a page's controls with it.
    constexpr int kPageFormat = 1, kPageFiltres = 3, kPageDestination = 4, kPageFin = 5;
    // A page the wizard never shows, passed over both ways.
    constexpr int kPageSautee = 2;
    constexpr qint64 kIntervalleEvenementsMs = 50;
    // In twips. The pages end at 1000 + 4700 = 5700, above the buttons placed at 5900; placed at
    // 120, they end at 120 + 8160 = 8280, which leaves 120 free on the right.
    constexpr int kLargeur = 8400, kHautPages = 1000, kHauteurPages = 4700, kLargeurPage = 8160;

    // Pieces each preceded by one blank.
    QString morceaux(std::initializer_list<const char*> l)
    {
        // The pieces "a" and "b" give " a b". A piece that ends with a blank of its own is thus
        // followed by two.
        QString t;
        for (const char* m : l)
            t += u' ' + QString::fromUtf8(m);
        return t;
    }

} // namespace

FrmAssistantExport::FrmAssistantExport()
    : Form(QStringLiteral("FrmAssistantExport"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // Tells m_pages which page to pass over, so that Suivant goes from the format to the filters
    // and Précédent comes back the same way.
    m_pages.Saute = [](int page) { return page == kPageSautee; };
}

FrmAssistantExport::~FrmAssistantExport() = default;

void FrmAssistantExport::Construit()
{
    Caption(kTitre);
    HelpContextID(kAideExport);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, kLargeur, 6900);
    LabelLiasse.Caption(QStringLiteral("EXPORT D'ECRITURES"));
    LabelLiasse.FontBold(true);
    LabelLiasse.Move(120, 60, 4000, 300);
    Text3.Caption(
        QStringLiteral("Le module Expert Comptable vous permet d'échanger des informations avec votre expert "
                       "comptable afin de faciliter la communication et la révision de votre dossier."));
    Text3.WordWrap(true);
    Text3.Move(120, 380, kLargeurPage, 560);

    // The pages lie on top of one another at the same place; one is visible at a time, starting
    // with the welcome.
    for (int p = 0; p < NombrePages; ++p) {
        forms::PictureBox& page = Page.cree(p);
        page.BackColor(0xFFFFFF);
        page.Move(120, kHautPages, kLargeurPage, kHauteurPages);
        page.Visible(p == 0);
    }
    auto titre = [this](int p, const QString& texte) {
        qorctl::StdLabel& t = Titre.cree(p);
        t.Container(Page(p));
        t.Caption(texte);
        t.FontSize(12);
        t.FontBold(true);
        t.Move(240, 120, 7600, 360);
    };
    // The index and the page are separate because a page can hold several of these labels, and an
    // index of the array serves only once: the format page uses 1 and 11, the filters 3 and 20 to
    // 22.
    auto texte = [this](int index, int p, const QString& t, double y, double hauteur) {
        qorctl::StdLabel& l = Texte1.cree(index);
        l.Container(Page(p));
        l.Caption(t);
        l.WordWrap(true);
        l.Move(240, y, 7600, hauteur);
    };
    // A green line with its arrow, one per page at most, as the page number is the index of both.
    // What the arrow does is set afterwards where it is needed.
    auto vert = [this](int p, const QString& t, double y) {
        qorctl::StdLabel& l = lblVert.cree(p);
        l.Container(Page(p));
        l.Caption(t);
        l.ForeColor(0x008000);
        l.Move(840, y, 7000, 300);
        forms::Image& fleche = imgFleche.cree(p);
        fleche.Container(Page(p));
        fleche.Move(240, y - 30, 480, 360);
    };

    // Page 0: welcome.
    for (int i = 0; i < 2; ++i) {
        // Left without text here; Form_Load fills both.
        qorctl::StdLabel& l = Text1.cree(i);
        l.Container(Page(0));
        l.WordWrap(true);
        l.Move(240, i == 0 ? 240 : 2300, 7600, 2000);
    }
    // Page 1: format.
    titre(kPageFormat, QStringLiteral("Type de fichiers"));
    texte(kPageFormat, kPageFormat,
        QStringLiteral("Sélectionnez le format du fichier que vous souhaitez exporter :"), 600, 300);
    ListType.Container(Page(kPageFormat));
    ListType.Move(240, 960, 7600, 1500);
    texte(10 + kPageFormat, kPageFormat,
        QStringLiteral(
            "Le format TALVERE ECX est un format de donnée XML. Ce format, souple, complet et évolutif "
            "peut être reconnu par la plupart des logiciels.\r\nLe format TALVERE ECR, utilisé depuis de "
            "nombreuses années par les logiciels du groupe TALVERE, est un format ASCII fixe fiable."),
        2600, 1200);
    vert(kPageFormat, QStringLiteral("Informations ..."), 4100);
    // The arrow of this page reads the list of formats again.
    imgFleche(kPageFormat).Click = [this] { ListePluginsExport(); };

    // Page 2: not on the way; kept so that the pages keep their numbers.
    titre(2, QString());

    // Page 3: filters.
    titre(kPageFiltres, QStringLiteral("Filtres"));
    texte(kPageFiltres, kPageFiltres,
        QStringLiteral("Choisissez ci dessous quelles écritures vous souhaitez exporter.\r\n"), 600, 300);
    auto libelle = [this](int index, int p, const QString& t, double x, double y, double largeur) {
        qorctl::StdLabel& l = Texte1.cree(index);
        l.Container(Page(p));
        l.Caption(t);
        l.Move(x, y + 30, largeur, 300);
    };
    libelle(20, kPageFiltres, QStringLiteral("Date du :"), 240, 1200, 1100);
    libelle(21, kPageFiltres, QStringLiteral("au"), 2700, 1200, 400);
    for (int i = 0; i < 2; ++i) {
        qorctl::StdSais& s = SaisieDate.cree(i);
        s.Container(Page(kPageFiltres));
        s.TypeChamp(2);
        s.Param(QStringLiteral("D JMA RCH Obl=N"));
        s.Format(QStringLiteral("JMA;F"));
        s.Move(i == 0 ? 1400 : 3150, 1200, 1250, 330);
        s.Recherche = [this](int) { Saisie_Recherche(0); };
        s.Change = [this, i] {
            core::EffacePeriode(SaisieDate(i));
            Invalide();
        };
        s.Sortie = [this] { core::FermePeriode(*this); };
    }
    // Shows the period in words next to the two dates; Form_Load disables it, so it is not typed
    // into.
    qorctl::StdSais& periode = SaisieDate.cree(2);
    periode.Container(Page(kPageFiltres));
    periode.Move(4500, 1200, 3300, 330);
    periode.Text(QStringLiteral("Exercices N et N+1"));
    periode.Change = [this] { Invalide(); };
    libelle(22, kPageFiltres, QStringLiteral("Journaux:"), 240, 1700, 1100);
    qorctl::StdSais& journaux = Saisie4.cree(3);
    journaux.Container(Page(kPageFiltres));
    journaux.Param(QStringLiteral("A255 @MAJ RCH"));
    journaux.Move(1400, 1700, 6400, 330);
    // The field starts on all the journals, and leaving it blank puts that value back, so that the
    // user sees what the filter covers.
    journaux.Text(editions::Tout);
    journaux.Recherche = [this](int) { Saisie_Recherche(3); };
    journaux.Change = [this] { Invalide(); };
    journaux.Sortie = [this] {
        if (Saisie4(3).Text().trimmed().isEmpty()) Saisie4(3).Text(editions::Tout);
    };
    vert(kPageFiltres, QStringLiteral("Avertissement"), 4100);

    // Page 4: destination.
    titre(kPageDestination, QStringLiteral("Destination"));
    texte(kPageDestination, kPageDestination,
        QStringLiteral(
            "Choisissez ci-dessous le chemin et le nom du fichier vers lequel vous\r\nvoulez exporter les "
            "données.\r\nVous avez également la possibilité d'envoyer ce fichier automatiquement par "
            "email.\r\n"),
        600, 900);
    qorctl::StdLabel& dest = Texte2.cree(kPageDestination);
    dest.Container(Page(kPageDestination));
    dest.Caption(QStringLiteral("Fichier"));
    dest.Move(240, 1650, 1000, 300);
    qorctl::StdSais& destination = Saisie1.cree(kPageDestination);
    destination.Container(Page(kPageDestination));
    destination.Param(QStringLiteral("A255 RCH"));
    destination.Move(1300, 1620, 6500, 330);
    destination.Chemin(true);
    destination.Recherche = [this](int) { ChercheDestination(); };
    qorctl::StdCoche& mail = Coche.cree(kPageDestination);
    mail.Container(Page(kPageDestination));
    mail.Caption(QStringLiteral("Envoyer par Email"));
    mail.BackColor(0xFFFFFF);
    mail.Move(240, 2150, 2600, 300);
    mail.Click = [this] { Coche_Click(); };
    qorctl::StdLabel& a = Texte3.cree(kPageDestination);
    a.Container(Page(kPageDestination));
    a.Caption(QStringLiteral("A"));
    a.Move(600, 2580, 300, 300);
    qorctl::StdSais& destinatairesChamp = Saisie2.cree(kPageDestination);
    destinatairesChamp.Container(Page(kPageDestination));
    destinatairesChamp.Param(QStringLiteral("A255"));
    destinatairesChamp.Move(1300, 2550, 4900, 330);
    // The recipients are analysed again at each change of the field, and the result is what
    // Terminer and the Ctrl+K check start from.
    destinatairesChamp.Change = [this] { AnalyseDestinataires(Saisie2(kPageDestination).Text()); };
    destinatairesChamp.KeyDown = [this](int& k, int s) { Saisie2_KeyDown(k, s); };
    destinatairesChamp.GotFocus
        = [] { core::AfficheStatut(QStringLiteral("Control K pour vérifier les adresses emails")); };
    destinatairesChamp.LostFocus = [] { core::AfficheStatut(QString()); };
    BtCarnetAdresse.Container(Page(kPageDestination));
    BtCarnetAdresse.Caption(QStringLiteral("&Carnet;F4"));
    BtCarnetAdresse.ToolTipText(QStringLiteral("Carnet d'adresse"));
    BtCarnetAdresse.Move(6300, 2520, 1500, 390);
    BtCarnetAdresse.Click = [this] { Carnet(); };
    CocheZIP.Container(Page(kPageDestination));
    CocheZIP.Caption(QStringLiteral("Compresser les données"));
    CocheZIP.BackColor(0xFFFFFF);
    CocheZIP.Move(1300, 3000, 3000, 300);
    // This line doubles as a display: it invites the user to click on Terminer, then shows the
    // run's time text until ResetProgression puts the invitation back. Its arrow starts a schema
    // test, not the export.
    vert(kPageDestination, kCliquezTerminer, 3600);
    imgFleche(kPageDestination).Click = [this] { TesteSchema(); };
    prgBar.Container(Page(kPageDestination));
    // Just under the green line: 3600 + 360 + 15 = 3975.
    prgBar.Move(240, 3600 + 360 + 15, kLargeurPage - 480, 240);

    // Page 5: the end.
    titre(kPageFin, QStringLiteral("Traitement terminé."));
    qorctl::StdLabel& resultat = Texte0.cree(kPageFin);
    resultat.Container(Page(kPageFin));
    resultat.WordWrap(true);
    resultat.Move(240, 600, 7600, 1500);
    btNouveau.Container(Page(kPageFin));
    btNouveau.Caption(QStringLiteral("Cliquez ici"));
    btNouveau.Move(240, 2300, 1300, 360);
    // Starts again from the format page without clearing the fields, so the filters of the
    // previous export remain. AffichePage also enables Aperçu again, which Terminer had disabled.
    btNouveau.Click = [this] {
        ResetProgression();
        m_pages.va(kPageFormat);
        AffichePage();
    };
    lblNouveau.Container(Page(kPageFin));
    lblNouveau.Caption(QStringLiteral("pour générer un nouvel export."));
    lblNouveau.Move(240 + 1300 + 5, 2330, 6000, 360);
    btOuvrir.Container(Page(kPageFin));
    btOuvrir.Caption(QStringLiteral("Cliquez ici"));
    btOuvrir.Move(240, 2800, 1300, 360);
    btOuvrir.Click = [this] { Ouvrir(); };
    lblOuvrir.Container(Page(kPageFin));
    lblOuvrir.Caption(QStringLiteral("pour ouvrir le dossier dans lequel l'export a été généré"));
    lblOuvrir.Move(240 + 1300 + 5, 2830, 6000, 360);

    // The captions are read by the button's constant and the places by the rank in ordre, so the
    // captions must follow the constants' values. The buttons are 1370 apart: the sixth starts at
    // 120 + 5 * 1370 = 6970 and ends at 8270, inside the 8400 of the window.
    static const char* const legendes[]
        = { "&Quitter;Ech", "&Précédent", "&Suivant;F2", "&Terminer;F2", "Ap&erçu", "&Aide" };
    static const int ordre[]
        = { BoutonApercu, BoutonAide, BoutonPrecedent, BoutonSuivant, BoutonTerminer, BoutonQuitter };
    for (int i = 0; i < 6; ++i) {
        qorctl::StdBout& b = Bouton.cree(ordre[i]);
        b.Caption(QString::fromUtf8(legendes[ordre[i]]));
        b.Move(120 + i * 1370, 5900, 1300, 420);
    }
}

void FrmAssistantExport::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        // Checked before the shared settings are touched. On a refusal the window unloads itself,
        // and the opener then finds it not loaded.
        m_optionPrise = session::VerifAccesPoste(kOption);
        if (!m_optionPrise) {
            forms::Unload(*this);
            return;
        }
        // The value found is kept so that Form_Unload can put it back; the setting belongs to the
        // shared database object, not to this window.
        m_sansTransaction = core::base().SansTransaction;
        core::base().SansTransaction = true;
        m_charge = true;
        // Held as long as the wizard is loaded; Form_Unload resets it.
        m_sansControleDroits.emplace(company::controleDroits().SansControleDroits);
        Text1(0).Caption(
            morceaux({ "      L'option 'Export d'écritures' vous permet d'exporter les écritures ",
                "de votre dossier dans des formats prédéfinis. ",
                "Les formats gérés correspondent aux logiciels les plus courants. ",
                "Vous n'aurez ainsi rien à paramétrer, mais juste à choisir le format ",
                "que vous souhaitez. " })
            + QStringLiteral("\r\n")
            + morceaux({ "Vous pouvez ainsi exporter vos écritures au format",
                "ECR, format d'écritures utilisé depuis de nombreuses années au sein du",
                "groupe TALVERE, mais aussi au format ECX, format plus complet, qui vous ",
                "permettra de communiquer avec les nouvelles gammes Client/Serveur TALVERE." })
            + QStringLiteral("\r\n   "));
        Text1(1).Caption(
            morceaux({ "NB : Vous trouverez, à la page suivante, la liste des formats prédéfinis",
                "gérés par notre logiciel. Cependant, il est possible d'exporter selon d'autres",
                "formats, moins courants, que vous pouvez paramétrer.",
                "Pour celà, vous pouvez utiliser l'option d'export de données",
                "(Menu Utilitaires / Export / Export de données)" })
            + QStringLiteral("\r\n")
            + morceaux({ "Dans un soucis d'apporter toujours plus de satisfaction à nos clients, ",
                "nous ajoutons régulièrement de nouveaux formats prédéfinis. Renseignez-vous ",
                "auprès de votre revendeur, pour savoir si de nouveaux formats seront inclus dans",
                "les prochaines versions de notre logiciel." }));
        Bouton(BoutonPrecedent).Enabled(false);
        Bouton(BoutonSuivant).Enabled(true);
        Bouton(BoutonTerminer).Enabled(false);
        Bouton(BoutonApercu).Enabled(false);
        // These four serve only the mail, whose box is not ticked yet; Coche_Click enables them.
        for (forms::Control* c : std::initializer_list<forms::Control*> {
                 &Saisie2(kPageDestination), &BtCarnetAdresse, &CocheZIP, &Texte3(kPageDestination) })
            c->Enabled(false);
        // Ties the two dates into one period, released by LiberePeriodes in Form_Unload.
        core::EnregistrePeriode(QStringLiteral("JMA"), SaisieDate(0), &SaisieDate(1));
        SaisieDate(2).Enabled(false);
        m_pages.recommence();
        AffichePage();
        ListePluginsExport();
        RAZDestinataires();
        // The header's gradient and lines, the buttons' area below the pages, the pages' gradients.
        dialogs::DecoreAssistant(*this, Page(0));
        for (int p = kPageFormat; p <= 4; ++p)
            core::DegradeFond(Page(p));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitre + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void FrmAssistantExport::ListePluginsExport()
{
    ListType.Clear();
    // The qualified name is needed: without it the member of the same name hides the function that
    // looks for the formats. The list and m_formats are filled in the same order, which
    // FormatChoisi relies on, so the list must not be sorted or filtered alone.
    m_formats = exchange::ListePluginsExport(QCoreApplication::applicationDirPath());
    for (const FormatExport& f : std::as_const(m_formats))
        ListType.AddItem(f.libelle);
    Invalide();
}

const FormatExport* FrmAssistantExport::FormatChoisi() const
{
    // With nothing selected the index is -1 and the result is null. The pointer leads into
    // m_formats, so do not keep it across a call of ListePluginsExport, which replaces that list.
    const int i = ListType.ListIndex();
    return i >= 0 && i < m_formats.size() ? &m_formats.at(i) : nullptr;
}

void FrmAssistantExport::ResetProgression()
{
    prgBar.Value(0);
    lblVert(kPageDestination).Caption(kCliquezTerminer);
}

void FrmAssistantExport::AffichePage()
{
    // Has to follow a move of m_pages for the screen to agree with it. Précédent is off on the
    // first and last pages, Suivant on the destination and last pages, and Terminer is on for the
    // destination alone.
    const int page = m_pages.courante();
    Bouton(BoutonPrecedent).Enabled(page != 0 && page != kPageFin);
    Bouton(BoutonSuivant).Enabled(page != kPageDestination && page != kPageFin);
    Bouton(BoutonTerminer).Enabled(page == kPageDestination);
    for (int p = 0; p < NombrePages; ++p)
        Page(p).Visible(p == page);
    if (page == kPageFormat) {
        Invalide();
        Bouton(BoutonApercu).Enabled(true);
        // Selects the first format when none is, so that leaving this page with a list that is not
        // empty means leaving it with a format.
        if (ListType.ListIndex() < 0 && ListType.ListCount() > 0) ListType.ListIndex(0);
        core::DonneFocus(ListType);
    } else if (page == kPageFiltres) {
        core::DonneFocus(SaisieDate(0));
    } else if (page == kPageDestination) {
        // A reversed period is put in order in the fields.
        core::FiltreDate(SaisieDate(0), &SaisieDate(1), QStringLiteral("LIGNE"), QStringLiteral("DATE"));
        ResetProgression();
        if (const FormatExport* f = FormatChoisi()) {
            // Coming to the page puts the format's own destination in the field, over what was
            // typed there on an earlier visit.
            Saisie1(kPageDestination).Text(f->destination);
            // An ECR export writes several files into a folder, the other formats one file; the
            // label says which of the two is expected.
            Texte2(kPageDestination)
                .Caption(f->cle == CleFormatEcr ? QStringLiteral("Dossier") : QStringLiteral("Fichier"));
        }
        core::DonneFocus(Saisie1(kPageDestination));
    }
}

QString FrmAssistantExport::FiltreExport()
{
    // The dates become a condition on the DATE field of LIGNE, which the function of the same name
    // in the namespace combines with the journals.
    const QString dates
        = core::FiltreDate(SaisieDate(0), &SaisieDate(1), QStringLiteral("LIGNE"), QStringLiteral("DATE"));
    return exchange::FiltreExport(dates, Saisie4(3).Text());
}

void FrmAssistantExport::Bouton_Click(int Index)
{
    // Form_KeyDown sends its clicks without looking at the state of the button, so a disabled one
    // is refused here.
    if (!Bouton(Index).Enabled()) return;
    try {
        switch (Index) {
        case BoutonQuitter:
            // On the last page the export is over and the wizard closes without a question;
            // elsewhere only the first answer, "Oui", closes it.
            if (m_pages.courante() == kPageFin
                || core::MsgBoite(
                       QStringLiteral("?#Etes-vous sûr de vouloir fermer@l'assistant Export d'écritures ?"),
                       Caption(), QStringLiteral("&Oui;&Non"))
                    == 1)
                forms::Unload(*this);
            break;
        case BoutonPrecedent:
            if (!m_pages.recule()) break;
            AffichePage();
            break;
        case BoutonSuivant:
            // From the destination the way forward is Terminer, so the last page cannot be reached
            // without an export.
            if (m_pages.courante() >= kPageDestination) break;
            m_pages.avance();
            AffichePage();
            break;
        case BoutonTerminer:
            if (m_pages.courante() == kPageDestination) Terminer();
            break;
        case BoutonApercu:
            Apercu();
            break;
        case BoutonAide:
            core::OuvreAide(true, HelpContextID());
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        // The error may come from Terminer, which had set the hourglass and did not reach the line
        // that takes it away.
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(kTitre + QStringLiteral(" (TF)"))) forms::Unload(*this);
    }
}

// Checks the format, the recipients and the destination, and returns on the first one that fails,
// before anything is written. It then runs the export, compresses and mails the result if asked,
// and words the last page. Compression and mail come after the files are written, so a failure
// there leaves the export in place.
void FrmAssistantExport::Terminer()
{
    const FormatExport* format = FormatChoisi();
    if (!format) {
        core::MsgBoite(QStringLiteral("!#Aperçu impossible : vous devez choisir un format d'export."));
        m_pages.va(kPageFormat);
        AffichePage();
        return;
    }
    const bool ecr = format->cle == CleFormatEcr;
    const bool mail = Coche(kPageDestination).Value() != 0;
    if (mail) {
        if (Saisie2(kPageDestination).Text().trimmed().isEmpty()) {
            QString m = QStringLiteral("!#Aucun destinataire n'a été saisi.");
            core::MsgErreurSaisie(Saisie2(kPageDestination), m);
            return;
        }
        // The names are emptied and then rebuilt by ChoixDestinataires from the recipients still
        // to be resolved. If they are still empty afterwards, no recipient was recognised and the
        // export is not started.
        destinataires().NomsDestinataires.clear();
        ChoixDestinataires(destinataires().AutresDestinataires);
        if (destinataires().NomsDestinataires.trimmed().isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Aucun destinataire valide n'a été trouvé."));
            return;
        }
    }
    const QString destination = Saisie1(kPageDestination).Text().trimmed();
    if (destination.isEmpty()) {
        QString m = ecr ? QStringLiteral("!#Nom de dossier invalide !")
                        : QStringLiteral("!#Nom de fichier invalide !");
        core::MsgErreurSaisie(Saisie1(kPageDestination), m);
        return;
    }
    // For a single file the folder that holds it must exist; for ECR the destination is itself the
    // folder, tested just below.
    if (!ecr && !core::DossierExiste(core::CheminSansFichier(destination))) {
        core::MsgBoite(QStringLiteral("!#Nom de dossier invalide !@@Réperoire inexistant ou non partagé !"));
        return;
    }
    if (ecr && !core::DossierExiste(destination)) {
        core::MsgBoite(QStringLiteral("!#Nom de dossier invalide !"));
        return;
    }

    // m_pages moves to the end without a call of AffichePage, so the destination page stays on
    // screen with its gauge during the run. The current page being the last one also makes F2 and
    // the schema test do nothing meanwhile.
    m_pages.va(kPageFin);
    forms::Screen::MousePointer(forms::vbHourglass);
    // IncrementeEcritures processes events, so clicks arrive during the run. Quitter disabled is
    // also the sign by which Form_QueryUnload knows that a run is going on.
    for (int b : { BoutonQuitter, BoutonPrecedent, BoutonSuivant, BoutonTerminer, BoutonApercu })
        Bouton(b).Enabled(false);
    m_interrompu = false;
    const bool reussi = LanceExport(false);
    QString resultat;
    bool ouvrir = false;
    if (reussi) {
        resultat = QStringLiteral("L'export est maintenant réalisé.\r\n");
        // The ECR files are not in the typed folder itself but in the one DossierECR derives from
        // it; that is the place shown to the user and the one the mail takes its files from.
        const QString lieu = ecr ? DossierECR(destination) : destination;
        QString aEnvoyer = ecr ? lieu + QStringLiteral("ecr*.dat") : destination;
        bool envoye = true;
        if (mail) {
            QString archive;
            bool compresse = false;
            // When the compression succeeds the archive replaces the files as what is sent. When
            // it fails nothing is mailed, and the button that opens the folder stays hidden.
            if (CocheZIP.Value() != 0) {
                compresse = CompresseFichiers(aEnvoyer, archive);
                if (compresse)
                    aEnvoyer = archive;
                else
                    envoye = false;
            }
            if (envoye) {
                // The resolved addresses are preferred; the text of the field is used when there
                // are none.
                const QString adresses = destinataires().AdressesDestinataires;
                envoye = EnvoiMail(format->libelle,
                    adresses.isEmpty() ? Saisie2(kPageDestination).Text() : adresses, aEnvoyer);
                if (!envoye) {
                    core::MsgBoite(QStringLiteral("!#Le fichier d'export n'a pas pu être envoyé."));
                    // Goes back to the destination page with the focus on the recipients, so that
                    // they can be corrected. The test on the current page further down then leaves
                    // this page displayed.
                    m_pages.va(kPageDestination);
                    AffichePage();
                    core::DonneFocus(Saisie2(kPageDestination));
                } else {
                    resultat += (ecr ? QStringLiteral("Les fichiers ont été envoyés par mail à ")
                                     : QStringLiteral("Le fichier a été envoyé par mail à "))
                        + Saisie2(kPageDestination).Text() + QStringLiteral(". ")
                        + (ecr ? QStringLiteral("Une copie des fichiers envoyés a été enregistrée sur ")
                               : QStringLiteral("Une copie du fichier envoyé a été enregistrée sur "))
                        + win::cheminPourUtilisateur(lieu) + QStringLiteral(". ");
                }
            }
            // The archive only served the mail: it is deleted whether or not the message left, and
            // the export files stay.
            if (compresse) QFile::remove(win::cheminLinux(archive));
        } else {
            resultat += (ecr ? QStringLiteral("L'export a été généré dans le dossier ")
                             : QStringLiteral("L'export a été généré dans le fichier "))
                + win::cheminPourUtilisateur(lieu) + QStringLiteral(". ");
        }
        ouvrir = envoye;
    } else {
        // m_raison was stored by LanceExport for the run that has just failed.
        resultat = QStringLiteral("Une erreur s'est produite lors de l'export. \r\n") + m_raison;
    }
    Texte0(kPageFin).Caption(resultat);
    btOuvrir.Visible(ouvrir);
    lblOuvrir.Visible(ouvrir);
    // Skipped after a mail that failed, when the destination page is already back on screen.
    if (m_pages.courante() == kPageFin) {
        for (int p = 0; p < NombrePages; ++p)
            Page(p).Visible(p == kPageFin);
        Bouton(BoutonPrecedent).Enabled(false);
    }
    // Ends the state of a run: the window can be closed again.
    Bouton(BoutonQuitter).Enabled(true);
    forms::Screen::MousePointer(forms::vbDefault);
}

// Runs an export in one of three ways. A preview writes into a folder of its own, with no question
// about existing files; the final export writes to the destination typed; a schema test also uses
// that destination but ends with a message on the structure. The result is false when no format is
// chosen or the export fails, and the user has then already been told.
bool FrmAssistantExport::LanceExport(bool apercu, bool testSchema)
{
    const FormatExport* format = FormatChoisi();
    if (!format) {
        core::MsgBoite(QStringLiteral("!#Aperçu impossible : vous devez choisir un format d'export."));
        m_pages.va(kPageFormat);
        AffichePage();
        return false;
    }
    DemandeExport d;
    d.cle = format->cle;
    d.filtre = FiltreExport();
    // The wizard is its own progress object: the run calls vEcrituresMax, IncrementeEcritures and
    // the others on it directly.
    d.progression = this;
    d.testSchema = testSchema;
    if (apercu) {
        // The folder is held by m_apercu because the preview window reads the file after this
        // method has returned. ECR receives the folder, with its final separator, the other
        // formats a file name in it.
        m_apercu = DossierApercu();
        d.sortie = format->cle == CleFormatEcr
            ? win::cheminWindows(m_apercu->path()) + u'\\'
            : win::cheminWindows(m_apercu->filePath(QStringLiteral("apercu.ecx")));
    } else {
        d.sortie = Saisie1(kPageDestination).Text().trimmed();
        // Set for a run to the destination alone; a preview keeps the request's default options.
        d.options.Comptes = d.options.Adresses = d.options.RIB = d.options.Analytique = true;
    }
    // The financial module's database while the company is linked to it: a run that is not a
    // preview also writes the due dates and payments. Closed when the run ends.
    dao::Database finance = OuvreBaseFinanciere();
    // Declared after the database, so it runs before that object is destroyed, and it does so on
    // every way out, an error thrown by the export included.
    const auto fermeture = qScopeGuard([&finance] {
        if (!finance.isNothing()) finance.Close();
    });
    if (!finance.isNothing()) {
        d.finance = &finance;
        d.options.Echeances = d.options.Reglements = !apercu;
    }
    m_derniereSortie = d.sortie;
    // Files of an earlier export would otherwise mix with the new ones, since the mail takes all
    // that match ecr*.dat. They are removed only on "Oui"; any other answer leaves them and the
    // export goes on.
    if (!apercu && !testSchema && format->cle == CleFormatEcr) {
        const QString dossier = DossierECR(d.sortie);
        const QStringList anciens = PiecesJointes(dossier + QStringLiteral("ecr*.dat"));
        if (!anciens.isEmpty()
            && core::MsgBoite(QStringLiteral("?#Des fichiers sont déjà présents dans le répertoire d'export.@"
                                             "Souhaitez-vous supprimer ces fichiers avant d'exporter ?"),
                   QStringLiteral("Avertissement"), QStringLiteral("+-&Oui;&Non"))
                == 1)
            for (const QString& f : anciens)
                QFile::remove(win::cheminLinux(f));
    }
    // Started here, so that the first processing of events comes 50 ms into the run.
    m_evenements.start();
    const ResultatExport r = ExporteVers(d);
    // Stored for the callers: Apercu tells an empty export by a count of 0, and Terminer puts the
    // reason on the last page.
    m_ecritures = r.ecritures;
    m_raison = r.raison;
    if (!r.reussi) {
        core::MsgBoite(QStringLiteral("!#Erreur lors de l'export !")
            + (r.raison.isEmpty() ? QString() : u'@' + r.raison));
        return false;
    }
    // The result says that the test ran, not that the structure is right, which only the message
    // tells. m_valide is not raised, so Apercu does not take the test's output for an export to
    // show.
    if (testSchema) {
        core::MsgBoite(r.schemaCorrect ? QStringLiteral("iLa structure du fichier est correcte.")
                                       : QStringLiteral("!#") + r.messageSchema);
        ResetProgression();
        return true;
    }
    m_valide = true;
    return true;
}

void FrmAssistantExport::Apercu()
{
    // An output that is still valid is shown again without a new run; all three conditions have to
    // hold for that. Without a preview folder a new run is made, even after a final export.
    if (!m_valide || m_derniereSortie.isEmpty() || !m_apercu) {
        if (!LanceExport(true)) return;
    }
    const FormatExport* format = FormatChoisi();
    // The format's key is passed as the kind the preview window expects. With no entry written the
    // kind becomes "Fichier vide" and the window shows a sentence instead of a file.
    const QString genre = m_ecritures != 0 && format ? format->cle : QStringLiteral("Fichier vide");
    session::OuvreFenetreParNom(QStringLiteral("FrmApercu_Expert"), { Name(), genre, m_derniereSortie });
    ResetProgression();
}

void FrmAssistantExport::TesteSchema()
{
    // The arrow is not one of the buttons that AffichePage and Terminer switch off. Testing
    // Terminer here keeps a click received during an export from starting a second run.
    if (m_pages.courante() != kPageDestination || !Bouton(BoutonTerminer).Enabled()) return;
    LanceExport(false, true);
}

void FrmAssistantExport::Ouvrir()
{
    const FormatExport* format = FormatChoisi();
    // Derived as in Terminer, so that the folder opened is the one the export was written to. Both
    // read the field again, which the last page no longer lets the user change.
    const QString destination = Saisie1(kPageDestination).Text().trimmed();
    const QString dossier = format && format->cle == CleFormatEcr ? DossierECR(destination)
                                                                  : core::CheminSansFichier(destination);
    // The desktop's opener on the folder: a path, never a command line.
    core::ecran().OuvreFichierBureau(win::cheminLinux(dossier));
}

void FrmAssistantExport::ChercheDestination()
{
    const company::DroitsLeves leves;
    const FormatExport* format = FormatChoisi();
    qorctl::StdSais& champ = Saisie1(kPageDestination);
    if (format && format->cle == CleFormatEcr) {
        // An empty answer or a folder that does not exist leaves the field as it was. The folder
        // is stored with its final backslash.
        const QString dossier = core::ChoixDossierWindows(this, QStringLiteral("Choisissez un dossier ..."));
        if (!dossier.isEmpty() && core::DossierExiste(dossier)) champ.Text(core::AvecAntislash(dossier));
    } else {
        // When the field holds a folder, the dialog starts without a file name; otherwise it
        // starts from the one typed.
        QString fichier = core::DossierExiste(champ.Text()) ? QString() : champ.Text();
        if (core::DialogueEnregistrerSous(
                fichier, QString(), QString(), format ? format->filtreDialogue : QString())
            && !fichier.isEmpty())
            champ.Text(fichier);
    }
}

void FrmAssistantExport::Saisie_Recherche(int Index)
{
    const company::DroitsLeves leves;
    try {
        // 3 is the index of the journals field, whose choice comes back through FromQorListe; the
        // date fields pass 0 and open or close the period panel.
        if (Index == 3)
            lists::ChoixDansVue(*this, QStringLiteral("LJOURN"));
        else
            core::BasculePeriode(*this);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Assistant Expert (SRech)"));
    }
}

// Called back by the list that Saisie_Recherche opened, with the action in indexBouton. Only the
// journals list writes into the field.
void FrmAssistantExport::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    const bool journaux = typeListe.toUpper() == QLatin1String("LJOURN");
    if (indexBouton == session::ActionChoixListe) {
        if (!journaux) return;
        // The selection is read before the list is closed, as it belongs to the list.
        const QString choix = editions::ListeSelection(liste);
        liste.Ferme();
        Saisie4(3).Text(choix);
    } else if (indexBouton == session::ActionCreerListe) {
        // A new journal's record sheet; the journal it shows goes into the field.
        liste.Ferme();
        if (!journaux) return;
        const QString code = session::OuvreFicheListe(QStringLiteral("LJOURN"), QString());
        // An empty code, when the sheet gives no journal, leaves the field as it was.
        if (!code.isEmpty()) Saisie4(3).Text(code);
    } else if (indexBouton == kActionPositionne) {
        // The window keeps no search of its own: the list stays where it opened.
        lists::ChercherPremierListe(this, QString(), QString());
    }
}

void FrmAssistantExport::Coche_Click()
{
    const bool mail = Coche(kPageDestination).Value() != 0;
    for (forms::Control* c : std::initializer_list<forms::Control*> {
             &Saisie2(kPageDestination), &BtCarnetAdresse, &CocheZIP, &Texte3(kPageDestination) })
        c->Enabled(mail);
    // Compression is only read by Terminer for the mail, so the box is unticked when it can no
    // longer be reached.
    if (!mail) CocheZIP.Value(0);
}

void FrmAssistantExport::Saisie2_KeyDown(int& KeyCode, int Shift)
{
    // 75 is the key code of K, taken only with Ctrl. Setting KeyCode to 0 stops the key from being
    // handled further.
    if (KeyCode != 75 || (Shift & forms::vbCtrlMask) == 0) return;
    KeyCode = 0;
    // Emptied first, as in Terminer, so that the field receives the names found by this check
    // alone. The caret then goes to the end, ready for another recipient.
    destinataires().NomsDestinataires.clear();
    ChoixDestinataires(destinataires().AutresDestinataires);
    qorctl::StdSais& champ = Saisie2(kPageDestination);
    champ.Text(destinataires().NomsDestinataires);
    champ.SelStart(int(champ.Text().size()));
    champ.SelLength(0);
}

void FrmAssistantExport::Carnet()
{
    // Carries the known addresses into the address book and brings the choice back; the field
    // changes only when the book reports one.
    QString email = destinataires().AdressesDestinataires;
    if (print::frmSaisEmail::SaisieDansCarnetAdresse(email)) Saisie2(kPageDestination).Text(email);
}

void FrmAssistantExport::vEcrituresMax(long maximum)
{
    // A maximum of 0 is ignored and the gauge keeps the one it had.
    if (maximum != 0) prgBar.Max(double(maximum));
}

void FrmAssistantExport::vTxtTempsEcritures(const QString& texte)
{
    lblVert(kPageDestination).Caption(texte);
}

bool FrmAssistantExport::IncrementeEcritures(long n)
{
    // m_charge is lowered by Form_Unload, after which the gauge is left alone. A count above the
    // maximum is skipped.
    if (m_charge && n <= prgBar.Max()) prgBar.Value(double(n));
    if (!m_evenements.isValid() || m_evenements.elapsed() >= kIntervalleEvenementsMs) {
        // Restarted before the events run, so that the interval is counted from the start of their
        // processing. It is these events that let the window repaint during a long export.
        m_evenements.restart();
        forms::DoEvents();
    }
    return true;
}

void FrmAssistantExport::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // Tells whether the caret is in an entry field, where the left and right arrows must keep
        // their usual meaning.
        const bool champ = dynamic_cast<qorctl::StdSais*>(forms::Screen::ActiveControl()) != nullptr;
        switch (KeyCode) {
        case forms::vbKeyReturn:
        case forms::vbKeyPageUp:
        case forms::vbKeyRight:
            // The arrows move the caret while a field has the focus.
            if (KeyCode == forms::vbKeyRight && champ) return;
            KeyCode = 0;
            // On the destination page the key is consumed without effect, so Enter does not start
            // the export; that takes F2 or a click.
            if (m_pages.courante() != kPageDestination) core::SimuleClic(Bouton(BoutonSuivant));
            return;
        case forms::vbKeyPageDown:
        case forms::vbKeyLeft:
            if (KeyCode == forms::vbKeyLeft && champ) return;
            KeyCode = 0;
            core::SimuleClic(Bouton(BoutonPrecedent));
            return;
        case forms::vbKeyF2:
            KeyCode = 0;
            if (m_pages.courante() == kPageDestination) core::SimuleClic(Bouton(BoutonTerminer));
            return;
        case forms::vbKeyF4:
            // F4 opens the address book only from the recipients field; elsewhere it goes on to
            // the common key handling below.
            if (m_pages.courante() == kPageDestination
                && forms::Screen::ActiveControl() == &Saisie2(kPageDestination)) {
                KeyCode = 0;
                core::SimuleClic(BtCarnetAdresse);
                return;
            }
            break;
        default:
            break;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        core::GereErreur(kTitre + QStringLiteral(" (FKD)"));
    }
}

void FrmAssistantExport::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // During a run (Quit disabled) only the program itself closes the wizard.
    if (UnloadMode != forms::vbFormCode && !Bouton(BoutonQuitter).Enabled()) Cancel = 1;
}

// Gives back what Form_Load took. It also runs when the load itself gave up, which is why the
// option is released only if it was obtained.
void FrmAssistantExport::Form_Unload(int&)
{
    // Lowered first, so that a run still calling IncrementeEcritures no longer moves the gauge.
    m_charge = false;
    core::LiberePeriodes(*this);
    m_sansControleDroits.reset();
    if (m_optionPrise) session::LibereOption(kOption);
    m_optionPrise = false;
    m_interrompu = true;
    core::base().SansTransaction = m_sansTransaction;
    // Drops the preview folder, so no preview can be shown again from it after this.
    m_apercu.reset();
    core::FermeFenetre(*this);
}

void enregistreFrmAssistantExport()
{
    session::EnregistreOuvreur(QStringLiteral("FrmAssistantExport"), [](const QVariantList&) {
        // A new wizard is created at each opening, and the arguments are ignored. Form_Load may
        // have unloaded it, when the option is refused for instance, hence the test before it is
        // opened under the active window.
        FrmAssistantExport& f = forms::Nouvelle<FrmAssistantExport>();
        forms::Load(f);
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace exchange
