/*
 * Runs a three-page import: page 0 introduces it, page 1 takes a file path and page 2 shows the
 * result. When the path field is left or a file is picked, Reconnait works out the format, and
 * m_format then decides whether the import and information buttons are enabled. Both buttons hand
 * the path to a window obtained by the name "ImportECX", through terminer or informations. The
 * button and key handlers consult m_pages for the current page, and m_import lets the stop button
 * reach a running import. The opener registered at the end takes the option before loading the
 * window, and Form_Unload gives it back.
 */
#include "exchange/fenetres/frmassistantimport.h"

#include "dialogs/fenetres/decorassistant.h"

#include "company/reservations.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "exchange/fenetres/frmapercuexpert.h"
#include "exchange/fenetres/frmimportecx.h"
#include "exchange/importecx.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorcmn.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/servicessaisie.h"
#include "session/utilitaires.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace exchange {

namespace {

    const QString kLegende = QStringLiteral("Intégration de régularisations");
    const QString kCliquezTerminer = QStringLiteral("Cliquez sur Terminer pour lancer l'import");
    const QString kAnnule = QStringLiteral("L'import a été annulé...");
    const QString kFormatECX = QStringLiteral("Format ECX (VANTELIS, CORDALIS, TOLVARIN, ZENTRO)");

    // The format string also carries failure messages, so a non-empty text is not enough: "Fichier
    // non trouvé" is shown to the user yet gives false here. The comparison is exact, so a changed
    // wording in the identifier must be repeated here. The accented message needs QStringLiteral,
    // because QLatin1String would read its UTF-8 bytes as separate characters.
    bool reconnu(const QString& format)
    {
        return !format.isEmpty() && format != QStringLiteral("Fichier non trouvé")
            && format != QLatin1String("Fichier non reconnu");
    }

    // Puts a space before each piece, the first included: { "a", "b" } gives " a b". Callers can
    // therefore append the result straight after a text that has no trailing space.
    QString lignes(std::initializer_list<const char*> morceaux)
    {
        QString t;
        for (const char* m : morceaux)
            t += u' ' + QString::fromUtf8(m);
        return t;
    }

} // namespace

FrmAssistantImport::FrmAssistantImport()
    : forms::Form(QStringLiteral("FrmAssistantImport"))
{
    // The handlers are bound to whole control arrays and receive the index of the element, so one
    // method serves all the buttons.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    TexteClic.lie(&forms::Control::Click, [this](int Index) { TexteClic_Click(Index); });
    // A search raised while another window is in front is ignored, so the list is not opened twice
    // or behind a dialog.
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int, int) {
        if (forms::Screen::ActiveForm() == this) ChoisitFichier();
    });
    // Whatever path is left in the field joins the recent files, even when its format was not
    // recognised; only an empty field is skipped.
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int) {
        Reconnait();
        const QString f = Saisie(0).Text().trimmed();
        if (!f.isEmpty()) session::AjouteFichierRecent(session::SectionIntegreEcritures, f);
    });
    // Coming back to the file field wipes the previous result from page 2. The element is tested
    // first because the array holds just what Construit has created.
    Saisie.lie(&forms::Control::GotFocus, [this](int) {
        if (Texte0.existe(2)) Texte0(2).Caption(QString());
    });
}

FrmAssistantImport::~FrmAssistantImport() = default;

void FrmAssistantImport::Construit()
{
    Caption(kLegende);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 9960, 7200);
    // The title band spans the client area.
    TailleClient(9960, ScaleHeight());
    BackColor(forms::couleurs::vbWhite);
    FontName(QStringLiteral("Tahoma"));

    PictureTitre.Move(0, 0, 9960, 900);
    PictureTitre.BackColor(forms::couleurs::vbWhite);
    PictureTitre.TabStop(false);
    Bandeau.Container(PictureTitre);
    Bandeau.Caption(QStringLiteral("INTEGRATION DE REGULARISATIONS"));
    Bandeau.FontBold(true);
    Bandeau.FontSize(12);
    Bandeau.Move(240, 300, 7000, 330);

    PictureLeft.Move(0, 960, 2340, 5160);
    PictureLeft.BackColor(qorctl::Eclaircir(forms::couleurs::vbButtonFace));
    PictureLeft.TabStop(false);
    Text3.Container(PictureLeft);
    Text3.WordWrap(true);
    Text3.Caption(
        QStringLiteral("Le module Expert Comptable vous permet d'échanger des informations avec votre "
                       "expert comptable afin de faciliter la communication et la révision de votre "
                       "dossier."));
    Text3.Move(180, 300, 1980, 2400);

    // The three pages occupy the same rectangle, so one at a time must be visible; AffichePage and
    // terminer keep to this afterwards.
    for (int p = 0; p < 3; ++p) {
        forms::PictureBox& page = Page.cree(p);
        page.Move(2400, 960, 7440, 5160);
        page.BackColor(forms::couleurs::vbWhite);
        page.TabStop(false);
        page.Visible(p == 0);
    }
    // The container is set before the move so that the coordinates are those of the page: x = 240
    // means 240 from the page's left edge, not the window's.
    auto dans = [this](forms::Control& c, int page, double x, double y, double l, double h) {
        c.Container(Page(page));
        c.Move(x, y, l, h);
    };
    // Page 0: the introduction.
    qorctl::StdLabel& intro = Text1.cree(0);
    intro.WordWrap(true);
    dans(intro, 0, 240, 300, 6960, 4500);
    // Page 1: the file.
    for (int p = 1; p <= 2; ++p) {
        qorctl::StdLabel& t = Titre.cree(p);
        t.FontSize(12);
        t.FontBold(true);
        dans(t, p, 240, 240, 6960, 330);
        qorctl::StdLabel& t0 = Texte0.cree(p);
        t0.FontSize(8);
        t0.WordWrap(true);
        dans(t0, p, 480, 660, 6700, 255);
    }
    qorctl::StdSais& s = Saisie.cree(0);
    s.Param(QStringLiteral("A255 RCH Sel=-1 "));
    dans(s, 1, 480, 1020, 6480, 300);
    qorctl::StdLabel& reconnaissance = lbl.cree(2);
    reconnaissance.WordWrap(true);
    reconnaissance.Visible(false);
    dans(reconnaissance, 1, 480, 1440, 6700, 480);
    qorctl::StdLabel& nb = Text1.cree(1);
    nb.WordWrap(true);
    dans(nb, 1, 240, 2040, 6960, 1380);
    // This box holds the status labels, the bar and the stop button. It sits on page 1, which is
    // why terminer leaves that page visible while the import runs.
    dans(PicProgress, 1, 240, 3540, 6960, 1440);
    PicProgress.BackColor(forms::couleurs::vbWhite);
    PicProgress.TabStop(false);
    qorctl::StdLabel& vert = lblVert.cree(1);
    vert.ForeColor(0x008000);
    vert.Container(PicProgress);
    vert.Move(120, 60, 6720, 255);
    qorctl::StdLabel& t1 = Texte1.cree(1);
    t1.FontSize(8);
    t1.Container(PicProgress);
    t1.Move(120, 360, 6720, 255);
    ProgressBar1.Container(PicProgress);
    ProgressBar1.Move(120, 660, 6720, 255);
    // Page 2: the end.
    qorctl::StdLabel& clic = TexteClic.cree(2);
    clic.ForeColor(0xC00000);
    clic.FontUnderline(true);
    clic.Caption(QStringLiteral("Cliquez ici"));
    dans(clic, 2, 480, 1080, 900, 255);
    qorctl::StdLabel& suite = Texte5.cree(2);
    // Placed just after the link, at 480 + 900 + 5 = 1385, so the two labels read as one sentence.
    dans(suite, 2, 480 + 900 + 5, 1080, 5000, 255);

    // Suivant and Terminer both announce F2; Form_KeyDown picks between them by page. The captions
    // contain accents, hence fromUtf8 in the loop.
    const struct
    {
        int index;
        const char* legende;
        double gauche;
    } boutons[] = {
        { BoutonQuitter, "&Quitter;Ech", 240 },
        { BoutonInformations, "&Informations", 1800 },
        { BoutonPrecedent, "&Précédent", 4560 },
        { BoutonSuivant, "&Suivant;F2", 6120 },
        { BoutonTerminer, "&Terminer;F2", 7680 },
    };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(b.gauche, 6240, 1440, 420);
    }
    // Centred in the progress box: (6960 - 1500) / 2 = 2730. It shares its Ech key with Quitter,
    // and terminer enables one while it disables the other.
    qorctl::StdBout& interrompre = Bouton.cree(BoutonInterrompre);
    interrompre.Caption(QStringLiteral("&Interrompre;Ech"));
    interrompre.Container(PicProgress);
    interrompre.Move((6960 - 1500) / 2, 990, 1500, 360);
}

void FrmAssistantImport::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        // The opener has normally taken the option already and said so through TientOption.
        // Otherwise it is taken here; on refusal m_optionTenue stays false, so Form_Unload does
        // not release an option this window does not hold.
        if (!m_optionTenue) {
            if (!session::VerifAccesPoste(Option)) {
                forms::Unload(*this);
                return;
            }
            m_optionTenue = true;
        }
        // The shared flag is read before it is overwritten, because Form_Unload writes the saved
        // value back. Swapping the two lines would leave the whole program on the wizard's
        // setting.
        m_sansTransaction = core::base().SansTransaction;
        core::base().SansTransaction = true;
        m_sansControleDroits.emplace(company::controleDroits().SansControleDroits);
        // QTemporaryDir deletes its folder when destroyed, so the reports disappear with the reset
        // in Form_Unload.
        m_prive = std::make_unique<QTemporaryDir>();
        Bouton(BoutonPrecedent).Enabled(false);
        Bouton(BoutonTerminer).Enabled(false);
        Bouton(BoutonSuivant).Enabled(true);
        Bouton(BoutonInformations).Enabled(false);
        Bouton(BoutonInterrompre).Enabled(false);
    } catch (const vb::Erreur&) {
        // When GereErreur returns false the load carries on with the texts below, possibly without
        // the temporary folder; informations tests for that.
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) {
            forms::Unload(*this);
            return;
        }
    }
    // The texts have their own try block, and the suffix (ET) instead of (FL) tells which of the
    // two stages failed.
    try {
        Titre(1).Caption(QStringLiteral("Sélection du fichier à importer"));
        Texte0(1).Caption(QStringLiteral("Sélectionnez le fichier que vous souhaitez importer."));
        Texte1(1).Caption(QStringLiteral("\r\n"));
        Titre(2).Caption(QStringLiteral("Traitement terminé."));
        Texte0(2).Caption(QStringLiteral("L'import est maintenant réalisé."));
        Texte5(2).Caption(QStringLiteral("pour générer un nouvel import."));
        Text1(0).Caption(
            lignes({ "      L'assistant d'intégration de régularisation vous permet d'importer des écritures",
                "provenant de votre expert comptable. Ces écritures doivent se trouver dans un fichier.",
                "Notre logiciel reconnait automatiquement le format du fichier, s'il fait partie de la",
                "liste des formats référencés." })
            + QStringLiteral(
                "\r\n\r\nVous pouvez donc importer des fichiers provenant de logiciels différents du ")
            + lignes(
                { "notre. Nous vous conseillons fortement de créer les journaux et les comptes se trouvant",
                    "dans les écritures que vous voulez importer, avant de lancer l'import." })
            + u' ');
        Text1(1).Caption(
            lignes({ "NB : Avant de faire l'import final, notre logiciel va vérifier que les écritures",
                "peuvent être importées. Si certaines écritures ne peuvent pas être importées, ",
                "elles apparaîtront dans un rapport avant import, avec la cause du rejet. ",
                "Vous pourrez ensuite choisir d'importer les écritures valides ou d'interrompre l'import",
                "afin de modifier votre fichier." })
            + QStringLiteral("\r\n "));
        lblVert(1).Caption(kCliquezTerminer);
        // The separating lines and the buttons' band below the pages, the gradients of the side
        // panel and of pages 1 and 2.
        dialogs::DecoreAssistant(*this, Page(0));
        for (forms::PictureBox* fond : { &PictureLeft, &Page(1), &Page(2) })
            core::DegradeFond(*fond);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (ET)"))) forms::Unload(*this);
    }
}

QString FrmAssistantImport::fichier() const
{
    return Saisie(0).Text().trimmed();
}

void FrmAssistantImport::Reconnait()
{
    const QString f = fichier();
    // An empty field gives an empty format without calling the identifier, which receives the path
    // in its Linux form.
    m_format = f.isEmpty() ? QString()
                           : IdentifieFichierECX(win::cheminLinux(f), QCoreApplication::applicationDirPath());
    // The bare label is swapped for the longer one before display. reconnu accepts either, so the
    // buttons are not affected.
    if (m_format == QLatin1String("Format ECX")) m_format = kFormatECX;
    if (!m_format.isEmpty()) {
        lbl(2).Caption(TexteTypeFichier(m_format));
        lbl(2).Visible(true);
    } else {
        lbl(2).Visible(false);
    }
    // This method also runs when the field is left, which can happen once m_pages has moved to 2.
    // Without the page test that would enable the import button again during a run.
    Bouton(BoutonTerminer).Enabled(m_pages.courante() == 1 && reconnu(m_format));
    Bouton(BoutonInformations).Enabled(m_pages.courante() == 1 && reconnu(m_format));
}

void FrmAssistantImport::ChoisitFichier()
{
    const QStringList liste
        = session::ListeFichiersRecents(session::SectionIntegreEcritures).split(u';', Qt::SkipEmptyParts);
    // The popup returns the chosen text, not a position, so the entry that leads to the file
    // dialog is told apart by comparing texts.
    const QString choix = qorcmn::PopupListBox(Saisie(0), liste);
    if (choix.isEmpty()) return;
    if (choix == liste.last()) {
        QString f = fichier();
        bool choisi = false;
        {
            // The guard lives only in this block and ends as soon as the dialog closes, which is
            // why f and choisi are declared outside it.
            const company::DroitsLeves leves;
            choisi = core::DialogueOuvrir(
                f, QStringLiteral("*"), Caption(), QStringLiteral("Tous les fichiers (*.*)|*.*"));
        }
        if (!choisi) return;
        Saisie(0).Text(f);
    } else {
        Saisie(0).Text(choix);
    }
    // Setting the text from code is not the same as leaving the field, so the recognition and the
    // history update of the Sortie handler are repeated here.
    Reconnait();
    if (!fichier().isEmpty()) session::AjouteFichierRecent(session::SectionIntegreEcritures, fichier());
}

// Undoes what terminer did to the file page. m_annule has to be cleared, or an earlier stop would
// interrupt the next import before it began. The two counters are left alone, because informations
// fills them just before calling this; AffichePage resets them itself.
void FrmAssistantImport::razPage1()
{
    m_annule = false;
    lblVert(1).Caption(kCliquezTerminer);
    ProgressBar1.Value(0);
    Texte1(1).Caption(QString());
    Texte0(1).Enabled(true);
    Saisie(0).Enabled(true);
    lbl(2).Enabled(true);
}

void FrmAssistantImport::AffichePage(int page)
{
    for (int p = 0; p < 3; ++p)
        Page(p).Visible(p == page);
    // The page order moves before Reconnait is called, since Reconnait enables its buttons only if
    // the current page is already 1.
    m_pages.va(page);
    Bouton(BoutonPrecedent).Enabled(page == 1);
    Bouton(BoutonSuivant).Enabled(page == 0);
    // Terminer starts disabled on any page; on page 1 Reconnait may enable it again just below.
    Bouton(BoutonTerminer).Enabled(false);
    if (page == 1) {
        m_nbPieces = m_nbLignes = 0;
        razPage1();
        Reconnait();
        // The focus comes after razPage1, which enables the field again: a disabled control cannot
        // take the focus.
        Saisie(0).SetFocus();
    } else {
        Bouton(BoutonInformations).Enabled(false);
    }
}

void FrmAssistantImport::Bouton_Click(int Index)
{
    try {
        // Form_KeyDown also simulates clicks, so a key aimed at a disabled button ends here.
        if (!Bouton(Index).Enabled()) return;
        switch (Index) {
        case BoutonQuitter:
            // The end page closes without a question. Elsewhere only answer 1, the first button
            // "Oui", closes the window.
            if (m_pages.courante() != 2
                && core::MsgBoite(
                       QStringLiteral("?#Etes-vous sûr de vouloir fermer@l'assistant Expert comptable ?"),
                       Caption(), QStringLiteral("&Oui;&Non"))
                    != 1)
                return;
            forms::Unload(*this);
            break;
        case BoutonPrecedent:
            if (!m_pages.premiere()) AffichePage(m_pages.courante() - 1);
            break;
        case BoutonSuivant:
            if (m_pages.courante() == 0) AffichePage(1);
            break;
        case BoutonTerminer:
            if (m_pages.courante() == 1) terminer();
            break;
        case BoutonInformations:
            informations();
            break;
        case BoutonInterrompre:
            if (core::MsgBoite(QStringLiteral("?#Etes-vous sûr de vouloir interrompre@l'import ?"), Caption(),
                    QStringLiteral("&Oui;&Non"))
                == 1) {
                // The flag keeps the request even if m_import is still null; terminer reads it
                // before starting the import, and again when choosing the final text.
                m_annule = true;
                if (m_import) m_import->Interrompt();
            }
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmAssistantImport::terminer()
{
    const QString f = fichier();
    // m_pages goes to 2 before DoEvents while page 1 stays on screen. A second click on Terminer
    // handled by DoEvents then finds the page is no longer 1 and does not start another import.
    m_pages.va(2);
    Refresh();
    forms::DoEvents();
    MousePointer(forms::vbHourglass);
    Bouton(BoutonInterrompre).Enabled(true);
    // Disabling Quitter also blocks the window's close box, through Form_QueryUnload. The casts
    // give the list one common pointer type.
    for (forms::Control* c :
        { static_cast<forms::Control*>(&Texte0(1)), static_cast<forms::Control*>(&Saisie(0)),
            static_cast<forms::Control*>(&lbl(2)), static_cast<forms::Control*>(&Bouton(BoutonQuitter)),
            static_cast<forms::Control*>(&Bouton(BoutonTerminer)),
            static_cast<forms::Control*>(&Bouton(BoutonPrecedent)),
            static_cast<forms::Control*>(&Bouton(BoutonSuivant)),
            static_cast<forms::Control*>(&Bouton(BoutonInformations)) })
        c->Enabled(false);
    Texte1(1).Caption(QStringLiteral("Import en cours..."));
    // The cast is unchecked, so the name "ImportECX" must stay registered to an FrmImportECX.
    auto& import = static_cast<FrmImportECX&>(*forms::NouvelleParNom(QStringLiteral("ImportECX")));
    m_import = &import;
    if (m_annule) import.Interrompt();
    const bool ok = import.Importer(f, true, session::HorodatageNom());
    // The results are copied out before FinImport, and m_import is cleared before it too, so
    // neither this method nor the stop button uses the window afterwards.
    const long importees = import.GetNbLignesImportees();
    const long rejets = import.GetNbRejets();
    const QString raison = import.Raison();
    const bool interrompu = import.Interrompu();
    m_import = nullptr;
    import.FinImport();
    // With 12 entries imported and 3 rejected this reads "Import terminé : 12 écritures traitées,
    // 3 rejets."
    const QString statut
        = QStringLiteral("Import terminé : %1 écritures traitées, %2 rejets.").arg(importees).arg(rejets);
    lblVert(1).Caption(statut);
    Texte1(1).Caption(QString());
    // The end page never tells of an import that did not take place as if it had.
    if (!ok && (m_annule || interrompu))
        Texte0(2).Caption(kAnnule);
    else if (!ok && !raison.isEmpty())
        Texte0(2).Caption(QStringLiteral("L'import n'a pas été réalisé : ") + raison);
    else
        Texte0(2).Caption(statut);
    // m_pages has been at 2 since the start of the run, so just the visible page changes here.
    Page(1).Visible(false);
    Page(2).Visible(true);
    Bouton(BoutonQuitter).Enabled(true);
    for (int b : { BoutonPrecedent, BoutonSuivant, BoutonTerminer, BoutonInformations, BoutonInterrompre })
        Bouton(b).Enabled(false);
    MousePointer(forms::vbDefault);
}

void FrmAssistantImport::informations()
{
    const QString f = fichier();
    if (!m_prive || !m_prive->isValid()) return;
    const QString cible = QDir(m_prive->path()).filePath(QStringLiteral("ecxinf.xml"));
    // An old report is removed first, so that finding the file after GetInfosECX means this call
    // wrote it. If none was written, no preview opens.
    QFile::remove(cible);
    auto& import = static_cast<FrmImportECX&>(*forms::NouvelleParNom(QStringLiteral("ImportECX")));
    import.GetInfosECX(f, cible);
    m_nbPieces = import.GetNbPieces();
    m_nbLignes = import.GetNbLignes();
    if (QFileInfo::exists(cible))
        session::OuvreFenetreParNom(
            QStringLiteral("FrmApercu_Expert"), { Name(), QStringLiteral("ecxinfos"), cible });
    razPage1();
    import.FinImport();
}

void FrmAssistantImport::TexteClic_Click(int)
{
    // Goes back to the file page, not the introduction. The path is still in the field, and
    // AffichePage has it recognised again.
    AffichePage(1);
}

void FrmAssistantImport::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        switch (KeyCode) {
        case forms::vbKeyReturn:
        case forms::vbKeyPageUp:
        case forms::vbKeyRight:
            // On the file page the keys stay with the file's field.
            if (m_pages.courante() == 1) break;
            forms::SimuleClic(Bouton(BoutonSuivant));
            KeyCode = 0;
            return;
        case forms::vbKeyPageDown:
        case forms::vbKeyLeft:
            // On the file page Left stays with the field, but Page Down still goes back to the
            // introduction.
            if (m_pages.courante() == 1 && KeyCode == forms::vbKeyLeft) break;
            forms::SimuleClic(Bouton(BoutonPrecedent));
            KeyCode = 0;
            return;
        case forms::vbKeyF2:
            // F2 starts the import on the file page, as "&Terminer;F2" says.
            forms::SimuleClic(Bouton(m_pages.courante() == 1 ? BoutonTerminer : BoutonSuivant));
            KeyCode = 0;
            return;
        default:
            break;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmAssistantImport::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Quitter is disabled exactly while an import runs, so its state serves as the test. An Unload
    // from code has another mode and is not stopped here.
    if (UnloadMode == forms::vbFormControlMenu && !Bouton(BoutonQuitter).Enabled()) Cancel = 1;
}

void FrmAssistantImport::Form_Unload(int&)
{
    m_sansControleDroits.reset();
    // The option is released only if held, and the flag is then cleared so it cannot be released
    // twice.
    if (m_optionTenue) session::LibereOption(Option);
    m_optionTenue = false;
    core::base().SansTransaction = m_sansTransaction;
    m_prive.reset();
    core::FermeFenetre(*this);
}

// Must run before the wizard is opened, because the import and preview windows are later looked up
// by name.
void enregistreFenetresImport()
{
    enregistreFrmApercuExpert();
    enregistreFrmImportECX();
    forms::enregistreFenetre<FrmAssistantImport>(QStringLiteral("FrmAssistantImport"));
    session::EnregistreOuvreur(QStringLiteral("FrmAssistantImport"), [](const QVariantList&) {
        // One workstation of the company at a time: refused, the box says who holds it.
        if (!session::VerifAccesPoste(FrmAssistantImport::Option)) return;
        // The caller is noted before the new window exists, so that it is the window the user came
        // from.
        forms::Form* appelant = forms::Screen::ActiveForm();
        FrmAssistantImport& f = forms::Nouvelle<FrmAssistantImport>();
        // Said before Load, or Form_Load would ask for the same option a second time.
        f.TientOption();
        forms::Load(f);
        if (!f.Loaded()) return;
        core::OuvreFenetre(appelant, f);
        f.AffichePage(0);
    });
}

} // namespace exchange
