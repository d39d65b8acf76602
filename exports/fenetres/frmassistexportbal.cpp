/*
 * Edits a balance export definition over six pages, runs it and delivers the file. The fields and
 * the column list are the working copy: NouvelleDefinition or ChargeDefinition fills them,
 * definition() reads them back, and m_modifiee tells whether SauveDefinition is due. A change of
 * type or table goes through AdapteTypeExport or ChargeChamps, which adapt the other fields, the
 * filter and the page order. Lists opened from here answer later through FromQorListe. The run
 * starts from page 4 and ends on page 5, or on page 4 again when only the mailing failed.
 */
#include "exports/fenetres/frmassistexportbal.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/decorassistant.h"
#include "editions/criteres.h"
#include "exchange/envoi.h"
#include "exports/balance.h"
#include "exports/fenetres/fichiersrecents.h"
#include "lists/fenetres/ouverture.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "print/fenetres/frmsaisemail.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/utilitaires.h"

#include <QFileInfo>

namespace exports {

namespace {

    const QString kTitreExportBalance = QStringLiteral("Export de balance");
    const QString kTitreDonnees = QStringLiteral("Export de données");
    const QString kCrLf = QStringLiteral("\r\n");
    const QString kRecents = QStringLiteral("EXPORTBALANCE");
    constexpr int kOption = 141;
    constexpr int kPages = 6;

    QString bandeau()
    {
        return QStringLiteral("Le module Expert Comptable vous permet d'échanger des informations avec votre expert comptable afin de "
                              "faciliter la communication et la révision de votre dossier.")
            + kCrLf;
    }

    QString introduction()
    {
        const char* lignes[] = { "      Cet assistant vous permet d'exporter de manière simple ", "et rapide, votre balance comptable, au format que vous désirez.",
            "", "Vous pouvez choisir un format existant en cliquant sur", "'Utiliser un export déjà existant', puis en choisissant l'export voulu.",
            "dans la liste qui apparait.", "", "Vous pouvez également créer un nouveau format un cliquant sur ", "'Créer un nouvel export'." };
        QString t;
        const int n = int(std::size(lignes));
        for (int i = 0; i < n; ++i) {
            const QString l = QString::fromUtf8(lignes[i]);
            // Blank lines and the last two lines get no leading space: of the nine lines, indexes
            // 2 and 6 are empty and 7 and 8 are exempt.
            t += (l.isEmpty() || i >= n - 2 ? l : u' ' + l) + kCrLf;
        }
        return t;
    }

} // namespace

FrmAssistExportBal::FrmAssistExportBal()
    : Form(QStringLiteral("FrmAssistExportBal"))
{
    // The columns' page only for a type of export that has columns to size.
    m_pages.Saute = [this](int page) { return page == 2 && m_sautePage2; };
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [](int Index) {
        core::AfficheStatut(Index == ChampTable ? QStringLiteral("F4 : Liste des tables à exporter")
                : Index == ChampType            ? QStringLiteral("Barre espace : selection du type d'export")
                                                : QString());
    });
    // ChargeChamps empties the filter and resets the columns, so it runs only when the table name
    // really differs, ignoring case and outer blanks. Writing the same table again keeps the
    // columns chosen.
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == ChampType) AdapteTypeExport();
        if (Index == ChampTable && Saisie(ChampTable).Text().trimmed().compare(m_tableChargee, Qt::CaseInsensitive) != 0) ChargeChamps();
    });
    SaisieDate.lie(&qorctl::StdSais::Recherche, [this](int, int) { core::BasculePeriode(*this); });
    SaisieDate.lie(&qorctl::StdSais::Change, [this](int Index) { core::EffacePeriode(SaisieDate(Index)); });
    SaisieDate.lie(&qorctl::StdSais::Sortie, [this](int) { core::FermePeriode(*this); });
    // The accounts are not returned here: the choice arrives in FromQorListe under the same "LPC"
    // name.
    Saisie4.lie(&qorctl::StdSais::Recherche, [this](int, int) { lists::ChoixDansVue(*this, QStringLiteral("LPC")); });
    Saisie1.lie(&qorctl::StdSais::Recherche, [this](int, int) {
        try {
            ChoisitFichier(Saisie1(4), false);
        } catch (const vb::Erreur&) {
            if (core::GereErreur(kTitreExportBalance + QStringLiteral(" (SR)"))) forms::Unload(*this);
        }
    });
    Saisie2.lie(&qorctl::StdSais::Change, [this](int) { exchange::AnalyseDestinataires(Saisie2(4).Text()); });
    Saisie2.lie(&forms::Control::GotFocus, [](int) { core::AfficheStatut(QStringLiteral("Control K pour vérifier les adresses emails")); });
    // Ctrl+K with no other modifier. The shared recipient names are emptied first, so what is
    // copied into the field comes from this choice and not from an earlier one.
    Saisie2.lie(&forms::Control::KeyDown, [this](int, int& KeyCode, int Shift) {
        if (KeyCode != 'K' || Shift != forms::vbCtrlMask) return;
        KeyCode = 0;
        exchange::destinataires().NomsDestinataires.clear();
        exchange::ChoixDestinataires(Saisie2(4).Text());
        Saisie2(4).Text(exchange::destinataires().NomsDestinataires);
    });
    Coche.lie(&forms::CheckBox::Click, [this](int) { ActiveEnvoi(); });
    BtCarnetAdresse.Click = [this] {
        try {
            Carnet();
        } catch (const vb::Erreur&) {
            if (core::GereErreur(kTitreExportBalance + QStringLiteral(" (BC)"))) forms::Unload(*this);
        }
    };
    ListTarget.Click = [this] { AfficheLongueur(); };
    // The name is emptied because the deletion on page 0 takes whatever name the field holds when
    // its list closes; without a choice, the last export would otherwise be offered for deletion.
    btNouveau.Click = [this] {
        RazAffichage();
        Saisie(ChampNom).Text(QString());
        AffichePage(0);
    };
    btOuvrir.Click = [this] {
        // The folder of the file, handed to the desktop as one argument.
        desktop::ShellExecute(QStringLiteral("explore"), core::CheminSansFichier(Saisie(ChampFichier).Text().trimmed()));
    };
}

void FrmAssistExportBal::Construit()
{
    Caption(kTitreExportBalance);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 9600, 6900);
    LabelLiasse.Caption(QStringLiteral("EXPORT DE BALANCE"));
    LabelLiasse.Move(120, 60, 6000, 400);
    lblTypeExport.Caption(QStringLiteral("TEXTE"));
    lblTypeExport.Move(6200, 60, 3200, 400);
    for (int p = 0; p < kPages; ++p) {
        qorctl::StdCarre& page = Page.cree(p);
        page.Move(120, 540, 9300, 5300);
        page.Visible(p == 0);
        qorctl::StdLabel& t = Titre.cree(p);
        t.Container(page);
        t.Move(120, 120, 9000, 350);
        qorctl::StdLabel& x = Texte0.cree(p);
        x.Container(page);
        x.Move(120, 500, 9000, p == 5 ? 1800 : 700);
        x.WordWrap(true);
    }
    int libelles = 0;
    // Builds a label and its field on one row, the label 30 lower. Labels are numbered in order of
    // creation, so libelles - 1 just after a call is the label of the field just made; moving a
    // call shifts the indexes of the labels after it.
    auto champ = [&](forms::ControlArray<qorctl::StdSais>& tableau, int index, forms::Control& conteneur, const QString& libelle, double y,
                     double largeur) -> qorctl::StdSais& {
        qorctl::StdLabel& l = Libelle.cree(libelles++);
        l.Container(conteneur);
        l.Caption(libelle);
        l.Move(120, y + 30, 2700, 300);
        qorctl::StdSais& s = tableau.cree(index);
        s.Container(conteneur);
        s.Move(2900, y, largeur, 330);
        return s;
    };
    // Page 0: the choices.
    Text1.Container(Page(0));
    Text1.Move(120, 900, 9000, 2400);
    TexteChoix.Container(Page(0));
    TexteChoix.Caption(QStringLiteral("Souhaitez vous :"));
    TexteChoix.Move(360, 3020, 4500, 300);
    const struct
    {
        int index;
        const char* texte;
        double y;
    } choix[] = { { BoutonExportExistant, "&Utiliser un export déjà existant", 3400 }, { BoutonNouvelExport, "&Créer un nouvel export", 3900 },
        { BoutonSupprimerExport, "Supp&rimer un export existant;F10", 4400 } };
    for (const auto& c : choix) {
        qorctl::StdBout& b = Bouton.cree(c.index);
        b.Container(Page(0));
        b.Caption(QString::fromUtf8(c.texte));
        b.Move(600, c.y, 4500, 420);
    }
    // Page 1: the definition.
    champ(Saisie, ChampNom, Page(1), QStringLiteral("Nom de l'export :"), 1200, 3000).Param(QStringLiteral("A20 Car=M"));
    champ(Saisie, ChampTable, Page(1), QStringLiteral("Table à exporter:"), 1600, 3000).Param(QStringLiteral("A30000 Car=M RCH"));
    qorctl::StdSais& type = champ(Saisie, ChampType, Page(1), QStringLiteral("Type d'export:"), 2000, 3000);
    type.TypeChamp(3);
    type.Format(ChoixTypes());
    champ(Saisie, ChampFichier, Page(1), QStringLiteral("Nom du Fichier à générer:"), 2400, 6200)
        .Param(QStringLiteral("A255 Rch=BAS Sel=-1 Fil=.\\/:_@C@L"));
    Saisie(ChampFichier).Chemin(true);
    // Four fields have been made by now, so this is 3. The index is kept because AdapteTypeExport
    // changes this label's text with the kind of export.
    m_libelleFichier = libelles - 1;
    BordParam.Container(Page(1));
    BordParam.Move(120, 2850, 9000, 1700);
    const struct
    {
        int index;
        const char* libelle;
        bool choixOuiNon;
    } parametres[] = { { ChampEntete, "Enregistrement Entête:", true }, { ChampSeparateur, "Séparateurs:", false },
        { ChampSuppression, "Suppression des espaces:", true }, { ChampTableAccess, "Nom de la table réceptrice :", false } };
    for (const auto& p : parametres) {
        // All four are created at height 0, on top of each other; AdapteTypeExport gives the
        // visible ones their rows and needs the label indexes stored here to move each label with
        // its field.
        qorctl::StdSais& s = champ(Saisie, p.index, BordParam, QString::fromUtf8(p.libelle), 0, 3000);
        m_libelleParametre.insert(p.index, libelles - 1);
        if (p.choixOuiNon) {
            s.TypeChamp(3);
            s.Format(QStringLiteral("&Oui;&Non"));
        } else {
            s.Param(QStringLiteral("A30"));
        }
    }
    // Page 2: the columns.
    ListSource.Container(Page(2));
    ListSource.Move(120, 1300, 3600, 3000);
    ListTarget.Container(Page(2));
    ListTarget.Move(5400, 1300, 3600, 3000);
    const struct
    {
        int index;
        const char* texte;
        double y;
    } colonnes[] = { { BoutonAjouter, "&Ajouter;Espace", 1500 }, { BoutonSupprimer, "&Supprimer ; Suppr.", 2000 },
        { BoutonMonter, "En&register;F3", 2500 }, { BoutonDescendre, "En&register;F3", 3000 } };
    for (const auto& c : colonnes) {
        qorctl::StdBout& b = Bouton.cree(c.index);
        b.Container(Page(2));
        b.Caption(QString::fromUtf8(c.texte));
        b.Move(3850, c.y, 1450, 420);
    }
    champ(Saisie, ChampLongueur, Page(2), QStringLiteral("Longueur :"), 4450, 900).Param(QStringLiteral("N2.0 AFF=0: Plg=0->"));
    champ(Saisie, ChampFormat, Page(2), QStringLiteral("Format :"), 4850, 3000).Param(QStringLiteral("A30000"));
    // Page 3: the period and the accounts.
    for (int i = 0; i < 2; ++i) {
        qorctl::StdSais& d = champ(SaisieDate, i, Page(3), i == 0 ? QStringLiteral("\tDate du :") : QStringLiteral("au"), 1300 + i * 400, 1300);
        d.TypeChamp(2);
        d.Format(QStringLiteral("JMA"));
        d.Param(QStringLiteral("D JMA RCH Obl=N"));
    }
    // Disabled, as it only shows the text Form_Load puts in it; LanceExport reads the first two
    // dates and not this one.
    champ(SaisieDate, 2, Page(3), QString(), 2100, 3300).Enabled(false);
    champ(Saisie4, 3, Page(3), QStringLiteral("Comptes:"), 2600, 5000).Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));
    qorctl::StdBout& filtre = Bouton.cree(BoutonFiltre);
    filtre.Container(Page(3));
    filtre.Caption(QStringLiteral("Plus de &filtres"));
    filtre.Move(2900, 3100, 2200, 420);
    // Page 4: the destination.
    qorctl::StdCoche& mail = Coche.cree(4);
    mail.Container(Page(4));
    mail.Caption(QStringLiteral("Envoyer par Email"));
    mail.Move(120, 1900, 3000, 300);
    CocheZIP.Container(Page(4));
    CocheZIP.Caption(QStringLiteral("Compresser les données"));
    CocheZIP.Move(3300, 1900, 3000, 300);
    qorctl::StdLabel& a = Texte3.cree(4);
    a.Container(Page(4));
    a.Caption(QStringLiteral("A"));
    a.Move(120, 2380, 2700, 300);
    qorctl::StdSais& destinataires = Saisie2.cree(4);
    destinataires.Container(Page(4));
    destinataires.Move(2900, 2350, 4400, 330);
    destinataires.Param(QStringLiteral("A255"));
    BtCarnetAdresse.Container(Page(4));
    BtCarnetAdresse.Caption(QStringLiteral("&Carnet;F4"));
    BtCarnetAdresse.ToolTipText(QStringLiteral("Carnet d'adresse"));
    BtCarnetAdresse.Move(7400, 2320, 1500, 390);
    // Called only now because it reads the check box and changes the four controls created just
    // above. It gives page 4 its first state, greyed while the box is not ticked.
    ActiveEnvoi();
    champ(Saisie1, 4, Page(4), QStringLiteral("Fichier"), 2800, 6000).Param(QStringLiteral("A255 RCH"));
    prgBar.Container(Page(4));
    prgBar.Move(120, 3500, 9000, 300);
    for (int p = 1; p <= 4; ++p) {
        qorctl::StdLabel& l = lblVert.cree(p);
        l.Container(Page(p));
        l.Move(120, 4300, 9000, 300);
        qorctl::StdLabel& t = Texte1.cree(p);
        t.Container(Page(p));
        t.Move(120, 4650, 9000, 500);
    }
    // Page 5: the result.
    btNouveau.Container(Page(5));
    btNouveau.Move(120, 2500, 1400, 400);
    Texte5.Container(Page(5));
    Texte5.Move(1625, 2500, 6000, 400);
    Texte5.Caption(QStringLiteral("pour générer un nouvel export."));
    btOuvrir.Container(Page(5));
    btOuvrir.Move(120, 3000, 1400, 400);
    TexteOuvrir.Container(Page(5));
    TexteOuvrir.Move(1625, 3000, 6000, 400);
    TexteOuvrir.Caption(QStringLiteral("pour ouvrir le dossier dans lequel l'export a été généré"));
    // The buttons below the pages.
    const struct
    {
        int index;
        const char* texte;
        double x;
    } boutons[] = { { BoutonApercu, "&Aperçu", 120 }, { BoutonPrecedent, "&Précédent", 2900 }, { BoutonSuivant, "&Suivant;F2", 4550 },
        { BoutonTerminer, "&Terminer;F2", 6200 }, { BoutonQuitter, "&Quitter;Ech", 7850 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& x = Bouton.cree(b.index);
        x.Caption(QString::fromUtf8(b.texte));
        x.Move(b.x, 6000, 1550, 420);
    }
}

void FrmAssistExportBal::Form_Load()
{
    try {
        // A refusal unloads the window inside its own load, with m_optionPrise still false;
        // Form_Unload then has no option to give back.
        if (!(m_optionPrise = session::VerifAccesPoste(kOption))) {
            forms::Unload(*this);
            return;
        }
        // Comes before TextesPages, which counts the rows of the Export table to enable the
        // buttons of page 0.
        CreeTableExport(core::base().DbDossier);
        m_modifiee = false;
        Bouton(BoutonPrecedent).Enabled(false);
        Bouton(BoutonTerminer).Enabled(false);
        Bouton(BoutonSuivant).Enabled(true);
        TextesPages();
        core::EnregistrePeriode(QStringLiteral("JMA"), SaisieDate(0), &SaisieDate(1));
        SaisieDate(2).Text(QStringLiteral("Exercices N et N+1"));
        Saisie4(3).Text(QStringLiteral("Tout"));
        NouvelleDefinition();
        // Default values are not an edit: with the flag left set, "Quitter" would save a
        // definition the user never entered.
        m_modifiee = false;
        Text1.Caption(introduction());
        m_pages.recommence();
        AffichePage(0);
        dialogs::DecoreAssistant(*this, Page(0));
        RazAffichage();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreExportBalance + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void FrmAssistExportBal::Form_Activate()
{
    // Run at each activation, so the file name and the visible parameters are worked out again
    // after another window had the focus.
    AdapteTypeExport();
}

// Called again after the load: the text of page 4 quotes the file name as it stands at the call,
// and the two buttons on existing exports depend on how many definitions are stored after an
// addition or a deletion.
void FrmAssistExportBal::TextesPages()
{
    const char* titres[] = { "", "Paramètres de l'export", "Paramétrage des champs", "Filtres", "Destination", "Traitement terminé." };
    for (int p = 1; p < kPages; ++p)
        Titre(p).Caption(QString::fromUtf8(titres[p]));
    Texte0(0).Caption(bandeau());
    Texte0(1).Caption(QString());
    Texte0(2).Caption(QStringLiteral("Vous pouvez paramétrer la longueur des champs que vous souhaitez exporter.") + kCrLf + kCrLf);
    Texte0(3).Caption(QStringLiteral("Choisissez ci dessous les écritures qui seront prises en compte") + kCrLf
        + QStringLiteral("pour l'export de la balance.") + kCrLf);
    Texte0(4).Caption(QStringLiteral("Vous allez exporter une balance vers le fichier") + kCrLf
        + win::cheminPourUtilisateur(Saisie(ChampFichier).Text()) + kCrLf
        + QStringLiteral("Vous avez également la possibilité d'envoyer ce fichier automatiquement par email.")
        + kCrLf);
    Texte0(5).Caption(QStringLiteral("L'export est maintenant réalisé."));
    lblVert(1).Caption(QStringLiteral("Plus d'informations..."));
    Texte1(1).Caption(QStringLiteral("Le nom de l'export est obligatoire.") + kCrLf);
    lblVert(2).Caption(QStringLiteral("Informations..."));
    Texte1(2).Caption(QStringLiteral("Par défaut, la longueur des champs est la longueur standard dans le logiciel."));
    lblVert(3).Caption(QStringLiteral("Informations ..."));
    Texte1(3).Caption(QStringLiteral("Ne modifiez ces zones uniquement si vous souhaitez exporter qu'une partie de vos données comptables.") + kCrLf);
    Texte1(4).Caption(kCrLf);
    btNouveau.Caption(QStringLiteral("Cliquez ici"));
    btOuvrir.Caption(QStringLiteral("Cliquez ici"));
    const int definitions = int(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM Export"))));
    Bouton(BoutonExportExistant).Enabled(definitions > 0);
    Bouton(BoutonSupprimerExport).Enabled(definitions > 0);
}

void FrmAssistExportBal::RazAffichage()
{
    prgBar.Value(0);
    lblTypeExport.Caption(QString());
    lblVert(4).Caption(QStringLiteral("Cliquez sur 'Terminer' pour lancer l'export"));
}

void FrmAssistExportBal::AffichePage(int page)
{
    // m_pages has the last word: with m_sautePage2 set, the page of the columns can be skipped, so
    // the page reached is read back before any button or control is touched.
    m_pages.va(page);
    page = m_pages.courante();
    Bouton(BoutonPrecedent).Enabled(page != 0 && page != 5);
    // Page 0 has no "Suivant" since its own buttons choose the way on; page 4 goes on through
    // "Terminer" alone.
    Bouton(BoutonSuivant).Enabled(page != 0 && page != 4 && page != 5);
    Bouton(BoutonTerminer).Enabled(page == 4);
    for (int p = 0; p < kPages; ++p) {
        Page(p).Visible(p == page);
        // The field left may have closed the window.
        if (!Loaded()) return;
    }
    Page(page).ZOrder(0);
    switch (page) {
    case 1:
        // The name is disabled for an existing export, and a disabled field cannot take the focus.
        core::DonneFocus(Saisie(ChampNom).Enabled() ? Saisie(ChampNom) : Saisie(ChampType));
        break;
    case 2:
        core::DonneFocus(ListTarget);
        break;
    case 3:
        core::DonneFocus(SaisieDate(0));
        break;
    case 4:
        // The shared recipients are dropped only when the field is empty; a return here after a
        // failed mailing keeps those already typed.
        if (Saisie2(4).Text().trimmed().isEmpty()) exchange::RAZDestinataires();
        RazAffichage();
        core::DonneFocus(Coche(4));
        break;
    default:
        break;
    }
}

void FrmAssistExportBal::ChangePage(int sens)
{
    AffichePage(m_pages.courante() + sens);
}

void FrmAssistExportBal::AdapteTypeExport()
{
    const QString type = Saisie(ChampType).Text().trimmed().toUpper();
    const bool delimite = type == TypeDelimite, access = type == TypeAccess;
    // The kind's parameters one under the other in their frame, the others hidden.
    double y = 30;
    // Rows are 375 apart, 330 for the field plus 45 of spacing. A delimited export shows three at
    // 30, 405 and 780, an Access one a single row at 30, and any other kind none.
    for (int i : { ChampEntete, ChampSeparateur, ChampSuppression, ChampTableAccess }) {
        const bool montre = i == ChampTableAccess ? access : delimite;
        qorctl::StdLabel& l = Libelle(m_libelleParametre.value(i));
        Saisie(i).Visible(montre);
        l.Visible(montre);
        if (!montre) continue;
        l.Top(y + 30);
        Saisie(i).Top(y);
        y += 330 + 15 + 30;
    }
    Libelle(m_libelleFichier)
        .Caption(
            access ? QStringLiteral("Nom de la base ACCESS :") : QStringLiteral("Nom du Fichier à générer:"));
    // y is now the top of the row that would follow: 1155 after three rows, giving a frame of
    // 1170, and 405 after a single one, giving 420.
    BordParam.Height(y + 15);
    BordParam.Visible(delimite || access);
    // Read by m_pages.Saute at the next move, so a change of type acts on the page order without
    // another call.
    m_sautePage2 = SansPageColonnes(type);
    const core::DossierOuvert& d = core::dossier();
    // The name is worked out from the type, the present name, the data folder and the company
    // code; it is written only when it differs, so the field is not touched without cause.
    const QString fichier = NomFichierBalance(type, Saisie(ChampFichier).Text(), core::programme().RepDonnees, d.CodeDossier);
    if (fichier != Saisie(ChampFichier).Text()) Saisie(ChampFichier).Text(fichier);
    if (access) Saisie(ChampTableAccess).Text(TableBalance);
    Saisie(ChampFormat).Enabled(type != TypeFiscal);
}

void FrmAssistExportBal::ChargeChamps()
{
    // Noted so that the Change handler recognises this table and does not reload it when the same
    // name is written again.
    m_tableChargee = Saisie(ChampTable).Text().trimmed();
    m_filtre.prepare(*this, Bouton(BoutonFiltre), m_tableChargee);
    ListSource.Clear();
    for (const QString& item : ZonesDisponibles(core::base().DbDossier, m_tableChargee))
        ListSource.AddItem(item);
    // The chosen columns go back to the standard set whatever the table. A caller with columns of
    // its own must fill the list after this call, as ChargeDefinition does.
    ListTarget.Clear();
    for (const QString& item : ColonnesBalance())
        ListTarget.AddItem(item);
}

void FrmAssistExportBal::NouvelleDefinition()
{
    const DefinitionExport d = DefinitionBalance();
    Saisie(ChampNom).Text(QString());
    Saisie(ChampTable).Text(d.table);
    Saisie(ChampType).Text(d.type);
    // Emptied before the last AdapteTypeExport, so the name it proposes does not start from the
    // previous export's file.
    Saisie(ChampFichier).Text(QString());
    Saisie(ChampEntete).Text(QStringLiteral("O"));
    Saisie(ChampSeparateur).Text(QString());
    Saisie(ChampSuppression).Text(QStringLiteral("O"));
    Saisie(ChampTableAccess).Text(QString());
    // Called outright, because the Change handler skips a table already loaded and would leave the
    // previous columns and filter in place.
    ChargeChamps();
    AdapteTypeExport();
}

DefinitionExport FrmAssistExportBal::definition() const
{
    DefinitionExport d;
    // The cast is there because reaching an element of a control array and m_filtre.valeurs() are
    // non-const calls; the method itself only reads.
    auto* f = const_cast<FrmAssistExportBal*>(this);
    d.nom = f->Saisie(ChampNom).Text().trimmed();
    d.table = f->Saisie(ChampTable).Text().trimmed();
    d.type = f->Saisie(ChampType).Text().trimmed().toUpper();
    d.fichier = f->Saisie(ChampFichier).Text().trimmed();
    d.enEntete = f->Saisie(ChampEntete).Text() == QLatin1String("O");
    d.separateur = f->Saisie(ChampSeparateur).Text();
    d.suppression = f->Saisie(ChampSuppression).Text() == QLatin1String("O");
    for (int i = 0; i < ListTarget.ListCount(); ++i)
        d.zones << ListTarget.List(i);
    // filtre carries the filter's tags and tris its input values, sort directions included.
    // ChargeDefinition hands them to restaure in the same order, so the two places must stay
    // paired.
    d.filtre = f->m_filtre.tags();
    d.tris = f->m_filtre.valeurs();
    return d;
}

void FrmAssistExportBal::SauveDefinition()
{
    try {
        // The flag falls only after the write: when it throws, the definition still counts as
        // unsaved.
        EcritDefinitionBalance(core::base().DbDossier, definition());
        m_modifiee = false;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreExportBalance + QStringLiteral(" (DZ)"))) forms::Unload(*this);
    }
}

void FrmAssistExportBal::ChargeDefinition(const QString& nom)
{
    try {
        // The fields still hold the definition being left, so this must come before they are
        // refilled. A definition without a name is dropped without a question.
        if (m_modifiee && !Saisie(ChampNom).Text().trimmed().isEmpty()
            && core::MsgBoite(QStringLiteral("?#La fiche a été modifiée, Voulez-vous la sauvegarder maintenant ?"), kTitreDonnees,
                   QStringLiteral("+&Oui;-&Non"))
                == 1)
            SauveDefinition();
        // Read after the save above, so loading the definition just edited brings back what was
        // saved. When nothing is found the fields stay as they are.
        const std::optional<DefinitionExport> d = LitDefinitionBalance(core::base().DbDossier, nom);
        if (!d) {
            lblTypeExport.Caption(QString());
            return;
        }
        Saisie(ChampNom).Text(d->nom);
        Saisie(ChampTable).Text(d->table);
        Saisie(ChampType).Text(d->type);
        Saisie(ChampEntete).Text(d->enEntete ? QStringLiteral("O") : QStringLiteral("N"));
        Saisie(ChampSeparateur).Text(d->separateur);
        Saisie(ChampSuppression).Text(d->suppression ? QStringLiteral("O") : QStringLiteral("N"));
        Saisie(ChampFichier).Text(d->fichier);
        // The order matters: ChargeChamps empties the filter and puts the standard columns in the
        // list, so the stored filter and columns can only be put back after it.
        ChargeChamps();
        m_filtre.restaure(d->filtre, d->tris);
        ListTarget.Clear();
        for (const QString& item : d->zones)
            ListTarget.AddItem(item);
        m_modifiee = false;
        AdapteTypeExport();
        lblTypeExport.Caption(d->nom);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreExportBalance + QStringLiteral(" (DZ)"))) forms::Unload(*this);
    }
}

void FrmAssistExportBal::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    if (indexBouton != session::ActionChoixListe) return;
    try {
        if (typeListe.compare(QStringLiteral("LPC"), Qt::CaseInsensitive) == 0) {
            // The selected accounts are read before Ferme closes the list they come from.
            const QString comptes = editions::ListeSelection(liste);
            liste.Ferme();
            Saisie4(3).Text(comptes);
            return;
        }
        if (typeListe.compare(QStringLiteral("EXPORT"), Qt::CaseInsensitive) != 0) return;
        const vb::Variant id = liste.GetID();
        // A null identifier changes nothing, an empty one only clears the heading, and any other
        // loads the definition it names.
        if (id.isNull()) return;
        if (vb::CStr(id).trimmed().isEmpty()) {
            lblTypeExport.Caption(QString());
            return;
        }
        ChargeDefinition(vb::CStr(id));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreExportBalance + QStringLiteral(" (FAL)"))) forms::Unload(*this);
    }
}

void FrmAssistExportBal::AfficheLongueur()
{
    // The row is kept in m_zone because Saisie_Sortie may run when the list already points to
    // another column; the length typed must go to the column it was shown for.
    m_zone = ListTarget.ListIndex();
    const bool choisie = m_zone >= 0 && m_zone < ListTarget.ListCount();
    Saisie(ChampLongueur).Text(choisie ? QString::number(LongueurZone(ListTarget.List(m_zone))) : QString());
    Saisie(ChampFormat).Text(choisie ? FormatZone(ListTarget.List(m_zone)) : QString());
    Saisie(ChampLongueur).Enabled(choisie);
    Saisie(ChampFormat).Enabled(choisie && Saisie(ChampType).Text().trimmed().toUpper() != TypeFiscal);
}

void FrmAssistExportBal::Saisie_Sortie(int Index)
{
    try {
        core::AfficheStatut(QString());
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            // Left by a change of page (a name from the file dialog or the recent files holding
            // a character the field refuses), the field cannot take the focus back: the message
            // alone, the run checking the name again.
            if (champ.widget()->isVisible()) {
                QString texte;
                core::MsgErreurSaisie(champ, texte);
            } else {
                core::MsgBoite(QStringLiteral("!#") + champ.GetMessageErreur(), QStringLiteral("Erreur de saisie"));
            }
            return;
        }
        // Compared with the text at entry, so passing through a field without editing it leaves
        // m_modifiee alone.
        const bool change = champ.Text() != champ.ValeurGotFocus();
        if (change) m_modifiee = true;
        const bool zone = m_zone >= 0 && m_zone < ListTarget.ListCount();
        switch (Index) {
        case ChampNom:
            if (champ.Text().trimmed().isEmpty()) {
                core::MsgBoite(QStringLiteral("!#Vous devez choisir un nom pour cet export de balance."), kTitreDonnees);
                champ.GardeFocus();
                core::DonneFocus(champ);
                return;
            }
            if (change) {
                // A first name typed into an empty field must not look like an edit:
                // ChargeDefinition would offer to save the present fields under that name, over
                // the existing export about to be loaded.
                if (champ.ValeurGotFocus().trimmed().isEmpty()) m_modifiee = false;
                if (LitDefinition(core::base().DbDossier, champ.Text())
                    && core::MsgBoite(QStringLiteral("?#Un export portant ce nom existe déjà, voulez-vous le charger ?"), kTitreDonnees,
                           QStringLiteral("+&Oui;-&Non"))
                        == 1)
                    ChargeDefinition(champ.Text());
            }
            lblTypeExport.Caption(champ.Text());
            break;
        case ChampFichier:
            session::AjouteFichierRecent(kRecents, champ.Text());
            break;
        case ChampSeparateur:
            // Written back only when SeparateurBalance gives something other than the text typed.
            if (champ.Text() != SeparateurBalance(champ.Text())) champ.Text(SeparateurBalance(champ.Text()));
            break;
        case ChampLongueur: {
            // An empty answer means the length is accepted. On refusal the column concerned is
            // selected again, as the user may have left the field by clicking another one, and the
            // old length returns.
            const QString refus = RefusLongueur(champ.Text());
            if (!refus.isEmpty()) {
                if (zone) ListTarget.ListIndex(m_zone);
                core::MsgBoite(QStringLiteral("!#") + refus, kTitreDonnees);
                champ.Text(champ.ValeurGotFocus());
                champ.GardeFocus();
                core::DonneFocus(champ);
                return;
            }
            if (change && zone) ListTarget.List(m_zone, ChangeLongueur(ListTarget.List(m_zone), int(core::ValNum(vb::Variant(champ.Text().trimmed())))));
            break;
        }
        case ChampFormat:
            if (change && zone) {
                // The length is then shown again from the rewritten item, since a new format can
                // change it.
                ListTarget.List(m_zone, ChangeFormat(ListTarget.List(m_zone), champ.Text().trimmed()));
                Saisie(ChampLongueur).Text(QString::number(LongueurZone(ListTarget.List(m_zone))));
            }
            if (qorctl::KeyLostFocus() == forms::vbKeyReturn) core::DonneFocus(ListTarget);
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreExportBalance + QStringLiteral(" (ALF)"))) forms::Unload(*this);
    }
}

void FrmAssistExportBal::ChoisitFichier(qorctl::StdSais& champ, bool enregistrer)
{
    const bool access = Saisie(ChampType).Text().trimmed().toUpper() == TypeAccess;
    const QString filtre = (access ? QStringLiteral("Fichier Access (*.mdb)|*.mdb") : QStringLiteral("Fichier texte (*.txt)|*.txt"))
        + QStringLiteral("|Tous les fichiers(*.*)|*.*");
    const QString extension = access ? QStringLiteral("mdb") : QStringLiteral("txt");
    // Capturing by reference holds because ChoisitFichierRecent calls the function before it
    // returns and keeps no copy. The field on page 4 is served by the open dialog, the one on page
    // 1 by the save dialog.
    ChoisitFichierRecent(champ, kRecents, [&](QString& fichier) {
        // The save box leaves the question of a file already there to the run.
        return enregistrer ? core::DialogueFichier(true, fichier, extension, QString(), filtre, 4) : core::DialogueOuvrir(fichier, extension, QString(), filtre);
    });
}

void FrmAssistExportBal::Apercu()
{
    // The file of the definition as the last run wrote it: the text kinds shown as they are; the
    // database and the workbook, or a file not written yet, as an empty preview.
    const QString type = Saisie(ChampType).Text().trimmed().toUpper();
    const QString fichier = CheminSortie(Saisie(ChampFichier).Text().trimmed(), core::dossier().RepDossier);
    const bool texte = type == TypeDelimite || type == TypePur || type == TypeFiscal;
    // The field is tested for a name separately from the path, because CheminSortie is given the
    // company folder as well.
    const bool ecrit = texte && !Saisie(ChampFichier).Text().trimmed().isEmpty() && QFileInfo(fichier).isFile();
    session::OuvreFenetreParNom(QStringLiteral("FrmApercu_Expert"), { Name(), ecrit ? fichier : QStringLiteral("Fichier vide"), fichier });
}

// The list shows without holding the wizard: what follows the choice waits for the list to
// close, or the wizard would go on before the user chose.
void FrmAssistExportBal::ChoisitDefinition()
{
    // Windows already open are noted so that the list opened next can be told apart: one left open
    // earlier is not waited for. The events let the new list appear before the search.
    const QList<forms::Form*> avant = forms::Forms();
    lists::ChoixDansVue(*this, QStringLiteral("EXPORT"));
    forms::DoEvents();
    for (forms::Form* f : forms::Forms())
        if (!avant.contains(f) && f->Name().compare(QStringLiteral("frmQORListe"), Qt::CaseInsensitive) == 0)
            core::AttendFermetureHwnd(f->hWnd());
}

void FrmAssistExportBal::Saisie_Recherche(int Index)
{
    try {
        if (Index == ChampNom) {
            // Text typed before the search key is undone, so a list closed without a choice leaves
            // the field as it was on entry and Saisie_Sortie sees no change.
            Saisie(ChampNom).Text(Saisie(ChampNom).ValeurGotFocus());
            lists::ChoixDansVue(*this, QStringLiteral("EXPORT"));
        } else if (Index == ChampTable) {
            ChoisitTable(Saisie(ChampTable));
        } else if (Index == ChampFichier) {
            ChoisitFichier(Saisie(ChampFichier), true);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreExportBalance + QStringLiteral(" (SR)"))) forms::Unload(*this);
    }
}

void FrmAssistExportBal::Colonne_Click(int Index)
{
    const int i = ListTarget.ListIndex();
    const int n = ListTarget.ListCount();
    switch (Index) {
    case BoutonAjouter: {
        const int s = ListSource.ListIndex();
        if (s < 0) return;
        // A new column goes under the selected one, or to the top when none is selected: with row
        // 2 selected it becomes row 3.
        const int place = i < 0 ? 0 : i + 1;
        ListTarget.AddItem(ListSource.List(s), place);
        ListTarget.ListIndex(place);
        break;
    }
    case BoutonSupprimer:
        if (n == 0) return;
        // With no row selected the first press only selects the first row; the next one removes
        // it.
        if (i < 0) {
            ListTarget.ListIndex(0);
            break;
        }
        ListTarget.RemoveItem(i);
        // The selection stays at the same place, or on the new last row: after removing index 4 of
        // five rows, min(4, 3) selects index 3.
        if (ListTarget.ListCount() > 0) ListTarget.ListIndex(std::min(i, ListTarget.ListCount() - 1));
        break;
    case BoutonMonter:
    case BoutonDescendre: {
        const int j = Index == BoutonMonter ? i - 1 : i + 1;
        // No selection, or a move past either end, changes nothing and leaves m_modifiee alone.
        // Otherwise the two neighbours swap and the selection follows the moved column.
        if (i < 0 || j < 0 || j >= n) return;
        const QString item = ListTarget.List(i);
        ListTarget.List(i, ListTarget.List(j));
        ListTarget.List(j, item);
        ListTarget.ListIndex(j);
        break;
    }
    default:
        return;
    }
    m_modifiee = true;
    // The rows have shifted, so m_zone and the length and format fields must be taken again from
    // the selected one; a later edit would otherwise reach another column.
    AfficheLongueur();
}

void FrmAssistExportBal::Bouton_Click(int Index)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        switch (Index) {
        case BoutonQuitter:
            // Saved without a question, unlike a change of definition, where ChargeDefinition asks
            // first.
            if (m_modifiee) SauveDefinition();
            forms::Unload(*this);
            return;
        case BoutonPrecedent:
            if (!m_pages.premiere()) ChangePage(-1);
            return;
        case BoutonSuivant:
            // Page 4 quotes the output file, which may have changed since the texts were last set.
            if (m_pages.courante() == 3) TextesPages();
            if (m_pages.courante() <= 3) ChangePage(1);
            return;
        case BoutonTerminer:
            // Saved before LanceExport asks for confirmation, so the edits are kept even when the
            // run is then declined.
            if (m_modifiee) SauveDefinition();
            if (m_pages.courante() == 4) LanceExport();
            return;
        case BoutonExportExistant:
            // The name as it was when its field last took the focus.
            Saisie(ChampNom).Text(Saisie(ChampNom).ValeurGotFocus());
            // Locked so the definition keeps its name on the pages that follow; the branch for a
            // new export unlocks it.
            Saisie(ChampNom).Enabled(false);
            ChoisitDefinition();
            TextesPages();
            // ChoisitDefinition has waited for the list, whose choice has filled the fields
            // through FromQorListe. An empty name therefore means there is no export to go on
            // with.
            if (Saisie(ChampNom).Text().trimmed().isEmpty()) return;
            AffichePage(3);
            core::DonneFocus(SaisieDate(0));
            return;
        case BoutonNouvelExport:
            Saisie(ChampNom).Enabled(true);
            NouvelleDefinition();
            m_modifiee = false;
            AffichePage(1);
            core::DonneFocus(Saisie(ChampNom));
            return;
        case BoutonSupprimerExport: {
            // The choice loads the whole definition, as for opening an export; the name to delete
            // is then read from its field.
            ChoisitDefinition();
            TextesPages();
            const QString nom = Saisie(ChampNom).Text().trimmed();
            if (nom.isEmpty()) return;
            if (core::MsgBoite(QStringLiteral("?#Confirmez-vous la suppression de la fiche d'export ") + nom + u'?', kTitreDonnees,
                    QStringLiteral("+-&Oui;&Non"))
                == 2)
                return;
            SupprimeDefinition(core::base().DbDossier, nom);
            NouvelleDefinition();
            m_modifiee = false;
            // Counts the definitions again, which disables the two buttons when the last one has
            // gone.
            TextesPages();
            core::DonneFocus(Saisie(ChampNom));
            return;
        }
        case BoutonApercu:
            Apercu();
            return;
        case BoutonFiltre: {
            if (Saisie(ChampNom).Text().trimmed().isEmpty() || Saisie(ChampTable).Text().trimmed().isEmpty()) {
                // The name is on the first page: shown again before it takes the focus.
                if (m_pages.courante() != 1) AffichePage(1);
                if (Saisie(ChampNom).Enabled()) core::DonneFocus(Saisie(ChampNom));
                return;
            }
            if (!TableExportable(core::base().DbDossier, Saisie(ChampTable).Text())) return;
            // A filter changed in the window is the definition's, saved with it.
            const QString avant = m_filtre.tags() + m_filtre.valeurs();
            m_filtre.affiche();
            if (m_filtre.tags() + m_filtre.valeurs() != avant) m_modifiee = true;
            return;
        }
        // The four buttons of the column page end here; Colonne_Click ignores any other index.
        default:
            Colonne_Click(Index);
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreExportBalance + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmAssistExportBal::LanceExport()
{
    // Moved on before events run: a second "Terminer" waiting in the queue then finds page 5 and
    // does not start another run.
    m_pages.va(5);
    forms::DoEvents();
    forms::Screen::MousePointer(forms::vbHourglass);
    for (int i : { BoutonQuitter, BoutonPrecedent, BoutonSuivant, BoutonTerminer })
        Bouton(i).Enabled(false);
    IssueBalance issue;
    bool surPage4 = false;
    if (core::MsgBoite(QStringLiteral("?#Confirmez-vous le lancement de l'export ?"), kTitreDonnees, QStringLiteral("+&Oui;-&Non")) != 1) {
        issue.texte = TexteErreurBalance();
    } else {
        ExecutionBalance b;
        b.definition = definition();
        b.tableAccess = Saisie(ChampTableAccess).Text().trimmed();
        b.du = SaisieDate(0).Text().trimmed();
        b.au = SaisieDate(1).Text().trimmed();
        b.comptes = Saisie4(3).Text().trimmed();
        b.dossierSociete = core::dossier().RepDossier;
        b.progression = [this](long fait, long total) {
            // A percentage for the bar: 30 done of 120 gives 25. A total of 0 gives 0 instead of a
            // division by zero, and the clamp keeps a count beyond the total at 100.
            prgBar.Value(total <= 0 ? 0 : std::clamp(double(fait) * 100.0 / double(total), 0.0, 100.0));
            forms::DoEvents();
        };
        const ResultatExportDonnees r = LanceExportBalance(core::base().DbDossier, b);
        // The run may end with another file name than the one typed. It goes back into the field,
        // from which btOuvrir takes the folder to open.
        if (r.termine && b.definition.fichier != Saisie(ChampFichier).Text()) Saisie(ChampFichier).Text(b.definition.fichier);
        EnvoiBalance envoi;
        envoi.envoyer = Coche(4).Value() != 0;
        envoi.compresser = CocheZIP.Value() != 0;
        envoi.destinataires = Saisie2(4).Text();
        envoi.nom = Saisie(ChampNom).Text();
        issue = LivreBalance(r, b.definition.fichier, envoi);
        // True only when the run finished and a mailing was asked for but did not succeed; the
        // user is then put back on the recipients instead of the result page.
        surPage4 = r.termine && envoi.envoyer && !issue.reussi;
    }
    Texte0(5).Caption(issue.texte);
    btOuvrir.Visible(issue.reussi);
    TexteOuvrir.Visible(issue.reussi);
    for (int p = 0; p < kPages; ++p)
        Page(p).Visible(false);
    if (surPage4) {
        // AffichePage takes the page order back from 5 to 4 and enables "Terminer" again. The
        // result page is shown without it, so among the four buttons disabled above only "Quitter"
        // is enabled there.
        AffichePage(4);
        core::DonneFocus(Saisie2(4));
    } else {
        Page(5).Visible(true);
        Page(5).ZOrder(0);
    }
    Bouton(BoutonQuitter).Enabled(true);
    forms::Screen::MousePointer(forms::vbDefault);
}

void FrmAssistExportBal::Form_KeyDown(int& KeyCode, int Shift)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        switch (KeyCode) {
        case forms::vbKeyReturn:
        case forms::vbKeyPageUp:
        case forms::vbKeyRight:
            // On page 4 these keys are swallowed and do not start the export.
            if (m_pages.courante() != 4) core::SimuleClic(Bouton(BoutonSuivant));
            KeyCode = 0;
            return;
        case forms::vbKeyPageDown:
        case forms::vbKeyLeft:
            core::SimuleClic(Bouton(BoutonPrecedent));
            KeyCode = 0;
            return;
        case forms::vbKeyF2:
            // Only a click on "Terminer" runs the export: F2 on page 4 presses "Suivant", which
            // is disabled there.
            if (m_pages.courante() == 4) core::SimuleClic(Bouton(BoutonSuivant));
            KeyCode = 0;
            return;
        default:
            core::GereTouches(*this, KeyCode, Shift);
            forms::DoEvents();
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreExportBalance + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmAssistExportBal::ActiveEnvoi()
{
    const bool mail = Coche(4).Value() != 0;
    // The list type is spelled out because the four pointers have different types and no common
    // one would be deduced.
    for (forms::Control* c :
        std::initializer_list<forms::Control*> { &CocheZIP, &Texte3(4), &Saisie2(4), &BtCarnetAdresse })
        c->Enabled(mail);
    // Compression goes with the mailing: cleared here so that LanceExport does not ask for it when
    // nothing is sent.
    if (!mail) CocheZIP.Value(0);
}

void FrmAssistExportBal::Carnet()
{
    // The address book works on a copy; the field changes only when it answers true.
    QString adresses = Saisie2(4).Text();
    if (print::frmSaisEmail::SaisieDansCarnetAdresse(adresses)) Saisie2(4).Text(adresses);
}

void FrmAssistExportBal::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// A disabled "Quitter" is the sign of a run: LanceExport disables it before the work and enables
// it at the end. The events handled by the progress callback can deliver a click on the close box
// in between.
void FrmAssistExportBal::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closed from outside (the close box): refused during a run, without the save of "Quitter".
    if (UnloadMode != forms::vbFormCode && !Bouton(BoutonQuitter).Enabled()) Cancel = 1;
}

void FrmAssistExportBal::Form_Unload(int&)
{
    core::LiberePeriodes(*this);
    // The chooser's callback refers to the table field of this window, so it must not outlive it.
    FermeChoixTable();
    m_filtre.vide();
    if (m_optionPrise) session::LibereOption(kOption);
    m_optionPrise = false;
    core::FermeFenetre(*this);
}

void enregistreFrmAssistExportBal()
{
    session::EnregistreOuvreur(QStringLiteral("FrmAssistExportBal"), [](const QVariantList&) {
        FrmAssistExportBal& f = forms::Nouvelle<FrmAssistExportBal>();
        forms::Load(f);
        // Not shown when Form_Load has unloaded the window, as after a refused option.
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

bool FrmAssistExportBal::GenereMail_OLD(const QString& sujet, const QString& destinataires, const QString& fichier)
{
    // The namespace is needed: without it the name would find this method itself and call it
    // without end.
    return exports::GenereMail_OLD(sujet, destinataires, fichier);
}

} // namespace exports
