/*
 * Runs the print dialog of the return, from its layout to the finished job.
 * OuvreDialogueImpression creates the form, has Init fill the printer list, attaches the
 * page-printing callback and shows the form modally. Validating goes through btValiderClick to
 * imprime, which opens the chosen device, prints the pages and the attached documents in one job,
 * and makes the return final only after that job has ended. m_Imprime is shared with the closing
 * queries, which refuse to close the dialog while it is set. Event handlers run through evenement,
 * which keeps exceptions out of the event loop.
 */
#include "vatreturn/fenetres/frmimpression.h"

#include "core/servicesecran.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/boitemessage.h"
#include "print/choiximprimante.h"
#include "print/imprimante.h"
#include "vatreturn/calcultva.h"
#include "vatreturn/edition.h"
#include "vatreturn/fenetres/impressiontva.h"
#include "vatreturn/fenetres/interfacetva.h"
#include "vatreturn/itemrubrique.h"
#include "vatreturn/rapport.h"

#include <QScopeGuard>

namespace vatreturn {

namespace {
    constexpr int kTwips = 15;
    constexpr long kMarine = 0x800000;

    void place(forms::Control& c, int gauche, int haut, int largeur, int hauteur)
    {
        // Layout figures are pixels, while Move takes twips, 15 to the pixel: a width of 390
        // becomes 5850.
        c.Move(gauche * kTwips, haut * kTwips, largeur * kTwips, hauteur * kTwips);
    }

    // The default argument is evaluated where evenement is called, so the reported line is the
    // handler's and not this one.
    template <class F> void evenement(const char* operation, F&& corps, int ligne = __builtin_LINE())
    {
        try {
            // A std::exception that comes out of the reported operation ends here; a caller cannot
            // learn from evenement that its body failed.
            rapport::Operation(rapport::UniteImpression, operation, ligne, std::forward<F>(corps));
        } catch (const std::exception&) {
        }
    }

    void information(const QString& titre, const QString& texte)
    {
        vb::BoiteMessage boite;
        boite.titre = titre;
        boite.texte = texte;
        boite.icone = vb::IconeMessage::Information;
        boite.boutons = { QStringLiteral("OK") };
        // Its only button answers Enter, Escape and the title bar's close.
        boite.defaut = 0;
        boite.echap = 0;
        core::ecran().MontreMessage(boite);
    }

    bool peutPrendreFocus(const forms::Control& c)
    {
        return c.Visible() && c.Enabled();
    }
} // namespace

TfrmImpression::TfrmImpression()
    : Form(QStringLiteral("frmImpression"))
{
}

void TfrmImpression::Construit()
{
    Caption(QStringLiteral("Impression de la déclaration de TVA"));
    BorderStyle(forms::vbFixedSingle);
    KeyPreview(true);
    const auto style = [](forms::Control& c) {
        c.FontName(QStringLiteral("Verdana"));
        c.FontSize(8);
        c.ForeColor(kMarine);
    };
    // The editions that print their notice show its box and move the rest down.
    const bool notice = EditionImprimee().pagesNotice > 0;
    // The notice box takes 18 pixels, so the letter's box moves from 28 to 46 and the controls
    // below it and the window height follow.
    const int bas = notice ? 18 : 0;
    Move(0, 0, 390 * kTwips, (236 + bas) * kTwips);
    const struct
    {
        forms::CheckBox& boite;
        const char* texte;
        int haut;
    } cases[] = { { ChkDefinitive, "Impression définitive", 10 }, { ChkNotice, "Imprimer la notice", 28 },
        { ChkLettreArret, "Imprimer lettre arrêt CA3", 28 + bas },
        { ChkImputation, "Imprimer la demande d'imputation", 45 + bas } };
    // Tab order follows the order of creation: the boxes, the printer list, then the two buttons.
    int ordre = 0;
    for (const auto& c : cases) {
        c.boite.Caption(QString::fromUtf8(c.texte));
        place(c.boite, 10, c.haut, 218, 17);
        c.boite.TabIndex(ordre++);
        style(c.boite);
        // The capture binds to the member box itself, not to the local table entry, which is gone
        // when a key arrives.
        c.boite.KeyDown = [this, &b = c.boite](int& key, int shift) { ControlKeyDown(b, key, shift); };
    }
    // Without a notice its box is hidden, disabled and taken out of the tab order, since the
    // letter's box takes its place at 28.
    if (!notice) {
        place(ChkNotice, 241, 49, 218, 17);
        ChkNotice.Visible(false);
        ChkNotice.Enabled(false);
        ChkNotice.TabStop(false);
    }
    Label1.Caption(QStringLiteral("Choix de l'imprimante"));
    place(Label1, 12, 64 + bas, 143, 13);
    style(Label1);
    Label1.FontBold(true);
    place(LstPrinters, 20, 83 + bas, 354, 81);
    LstPrinters.TabIndex(ordre++);
    style(LstPrinters);
    LstPrinters.KeyDown = [this](int& key, int shift) { ControlKeyDown(LstPrinters, key, shift); };
    btQuitter.Caption(QStringLiteral("&Quitter"));
    place(btQuitter, notice ? 3 : 7, 173 + bas + (notice ? 5 : 0), 81, 28);
    btQuitter.TabIndex(ordre++);
    style(btQuitter);
    btQuitter.Click = [this] { btQuitterClick(); };
    btValider.Caption(QStringLiteral("&Valider"));
    place(btValider, notice ? 84 : 88, 173 + bas + (notice ? 5 : 0), 81, 28);
    btValider.TabIndex(ordre++);
    style(btValider);
    btValider.Click = [this] { btValiderClick(); };
}

void TfrmImpression::Init(TfrmInterfaceTVA* fenetre, bool document, bool agree, const QStringList& adresse)
{
    rapport::Operation(rapport::UniteImpression, "TfrmImpression::TfrmImpression", __LINE__, [&] {
        m_Fenetre = fenetre;
        m_Document = document;
        m_Adresse = adresse;
        // A final print needs both the approval and the whole document; printing a single page
        // leaves the box disabled.
        const bool definitive = agree && document;
        ChkDefinitive.Enabled(definitive);
        // The printers of the program's list in its order, the default one selected.
        int choisie = -1;
        const QList<print::LigneImprimante> lignes = print::LignesImprimantes(choisie);
        const QString parDefaut = print::ImprimanteParDefaut().Nom;
        LstPrinters.Clear();
        m_Noms.clear();
        int indexDefaut = -1;
        for (const print::LigneImprimante& l : lignes) {
            // A repeated name is skipped in both lists, so a row of LstPrinters and its index in
            // m_Noms stay the same; imprime relies on that to find the printer.
            if (m_Noms.contains(l.nom)) continue;
            if (l.nom.compare(parDefaut, Qt::CaseInsensitive) == 0) indexDefaut = int(m_Noms.size());
            m_Noms << l.nom;
            LstPrinters.AddItem(l.nom);
        }
        // Either lack ends the opening: the exception leaves Init and the guard in
        // OuvreDialogueImpression unloads the form.
        if (m_Noms.isEmpty() || parDefaut.isEmpty())
            throw Exception(QStringLiteral("Aucune imprimante n'est installée"));
        // The index stays -1, with no row selected, when the default printer is not among the
        // names listed.
        LstPrinters.ListIndex(indexDefaut);
        // The first focus is given once the dialog shows.
        forms::Control* suivante
            = ChkNotice.Visible() ? static_cast<forms::Control*>(&ChkNotice) : &ChkLettreArret;
        m_PremierFocus = definitive ? &ChkDefinitive : suivante;
    });
}

void TfrmImpression::Form_Activate()
{
    if (!m_PremierFocus) return;
    forms::Control* c = m_PremierFocus;
    // Cleared before the focus moves, so it serves once: a later activation leaves the focus where
    // the user put it.
    m_PremierFocus = nullptr;
    c->SetFocus();
}

void TfrmImpression::btQuitterClick()
{
    evenement("TfrmImpression::btQuitterClick", [&] { forms::Unload(*this); });
}

void TfrmImpression::btValiderClick()
{
    // The local object's destructor does the closing, so the dialog also ends after a cancelled
    // choice, a missing printer or an exception in imprime.
    evenement("TfrmImpression::btValiderClick", [&] {
        // The dialog ends once clicked, whatever the print gave.
        struct Fin
        {
            TfrmImpression& d;
            ~Fin()
            {
                // Has to come before Unload, because FormCloseQuery refuses to close while
                // m_Imprime is set.
                d.m_Imprime = false;
                d.btQuitter.Enabled(true);
                d.btValider.Enabled(true);
                forms::Unload(d);
            }
        } fin { *this };
        imprime();
    });
}

void TfrmImpression::imprime()
{
    const int index = LstPrinters.ListIndex();
    // No selected row gives an empty name, which is passed on as it is.
    const QString nom = index >= 0 && index < m_Noms.size() ? m_Noms.at(index) : QString();
    QString fichier;
    bool annule = false;
    std::unique_ptr<print::Peripherique> peripherique = PeripheriqueImprimante(nom, fichier, annule);
    // A cancelled choice ends without a message, unlike the absence of a device just below.
    if (annule) return;
    if (!peripherique) {
        information(Caption(), QStringLiteral("Veuillez sélectionner l'imprimante de destination."));
        return;
    }
    // With the buttons disabled and m_Imprime set, the dialog can neither start a second job nor
    // close during this one.
    btQuitter.Enabled(false);
    btValider.Enabled(false);
    m_Imprime = true;
    bool rendDefinitive = false;
    try {
        TravailImpression travail(*peripherique);
        travail.debut(Caption(), fichier);
        // The callback's answer is only kept here. It takes effect after termine, so a job that
        // fails on the way leaves the return unchanged.
        if (OnPrint) rendDefinitive = OnPrint(travail, m_Document, ChkDefinitive.Value() == 1);
        PrintDocumentsJoints(travail, ChkNotice.Visible() && ChkNotice.Value() == 1,
            ChkLettreArret.Value() == 1, ChkImputation.Value() == 1, m_Adresse,
            ChkDefinitive.Enabled() && ChkDefinitive.Value() == 1, Marque);
        travail.termine(QStringLiteral("L'impression n'a pu être terminée"));
    } catch (const FichierPdfNonEcrit& e) {
        // Not the library's failure: the user's file, said once, and the return stays as it was.
        SignaleFichierPdfNonEcrit(e, Caption());
        // Returns before the final marking and the success message; the caller's cleanup still
        // closes the dialog.
        return;
    }
    m_Imprime = false;
    // Final only once the job is complete.
    if (rendDefinitive && m_Fenetre) RendDefinitive(*m_Fenetre);
    information(Caption(), QStringLiteral("L'impression s'est terminée avec succès"));
}

// Moves the focus between the boxes and the printer list. A key that moved it is set to 0 so that
// it has no further effect; a key no branch takes keeps its normal action, as do all those typed
// in ChkImputation, which has no branch here.
void TfrmImpression::ControlKeyDown(forms::Control& c, int& key, int shift)
{
    (void)shift;
    evenement("TfrmImpression::ControlKeyDown", [&] {
        const bool avance = key == forms::vbKeyDown || key == forms::vbKeyTab || key == forms::vbKeyReturn;
        const bool notice = ChkNotice.Visible();
        // The boxes in their order, the printer list after the letter's box.
        forms::Control* const apresDefinitive
            = notice ? static_cast<forms::Control*>(&ChkNotice) : &ChkLettreArret;
        if (avance && &c == &ChkDefinitive) {
            apresDefinitive->SetFocus();
            key = 0;
        } else if (avance && notice && &c == &ChkNotice) {
            ChkLettreArret.SetFocus();
            key = 0;
        } else if (avance && &c == &ChkLettreArret) {
            LstPrinters.SetFocus();
            key = 0;
        } else if (key == forms::vbKeyUp && &c == apresDefinitive) {
            // The final box may be disabled; Up is then consumed without moving the focus.
            if (peutPrendreFocus(ChkDefinitive)) ChkDefinitive.SetFocus();
            key = 0;
        } else if (key == forms::vbKeyUp && notice && &c == &ChkLettreArret) {
            ChkNotice.SetFocus();
            key = 0;
        } else if (key == forms::vbKeyUp && &c == &LstPrinters && LstPrinters.ListIndex() <= 0) {
            ChkLettreArret.SetFocus();
            key = 0;
        }
    });
}

void TfrmImpression::FormKeyDown(int& key, int shift)
{
    (void)shift;
    evenement("TfrmImpression::FormKeyDown", [&] {
        // F2 validates and Escape quits from whichever control has the focus, which works because
        // Construit turns KeyPreview on. The key is cleared first so that the focused control does
        // not act on it too.
        if (key == forms::vbKeyF2) {
            key = 0;
            btValiderClick();
        } else if (key == forms::vbKeyEscape) {
            key = 0;
            btQuitterClick();
        }
    });
}

void TfrmImpression::FormCloseQuery(bool& peutFermer)
{
    // Set before the guarded body, so closing stays allowed even if the body fails.
    peutFermer = true;
    evenement("TfrmImpression::FormCloseQuery", [&] { peutFermer = !m_Imprime; });
}

void TfrmImpression::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    bool peutFermer = true;
    FormCloseQuery(peutFermer);
    // A Cancel other than 0 keeps the form open.
    Cancel = peutFermer ? 0 : 1;
}

void OuvreDialogueImpression(TfrmInterfaceTVA& fenetre, bool document, bool agree)
{
    const auto texte = [&](const char* id) {
        TItemRubrique* r = fenetre.CalculTVA().GetRubriqueByIdLong(QString::fromLatin1(id));
        // A rubric that is not found gives an empty address line, so the list keeps its four
        // places.
        return r ? r->GetAsString() : QString();
    };
    const QStringList adresse { texte("CA3AATIERSNOM"), texte("CA3AATIERSADRESSE"),
        texte("CA3AATIERSADRESSESUITE"), texte("CA3AATIERSCPVILLE") };
    TfrmImpression& d = forms::Nouvelle<TfrmImpression>();
    forms::Load(d);
    {
        // If Init throws, the loaded form is unloaded and the exception goes on to the caller;
        // dismiss keeps the form once Init has succeeded.
        auto decharge = qScopeGuard([&] { forms::Unload(d); });
        d.Init(&fenetre, document, agree, adresse);
        decharge.dismiss();
    }
    // The mark and the callback must be in place before Show, which returns only when the modal
    // dialog ends. The callback can hold the window by reference for the same reason.
    d.Marque = MarqueDefinitiveDe(fenetre);
    d.OnPrint = [&fenetre](TravailImpression& travail, bool doc, bool definitive) {
        return PrintTVA(fenetre, travail, doc, definitive);
    };
    d.Show(forms::vbModal);
    // Validating or quitting has normally unloaded the form already, so only its address is
    // compared with the open forms before unloading it.
    if (forms::Forms().contains(&d)) forms::Unload(d);
}

} // namespace vatreturn
