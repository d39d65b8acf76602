#pragma once
// "Impression de la déclaration de TVA": the printer and the options (definitive print, the
// notice of the editions that print it, the stop letter, the imputation request form 3516), then
// one job holding the return's pages, the notice's pages, the letter with the company's address,
// and the two pages of form 3516. The return becomes final
// only once a definitive job ended cleanly.
//
//     TfrmImpression& d = forms::Nouvelle<TfrmImpression>();
//     d.Init(fenetre, document, agree, adresse);
//     d.Show(forms::vbModal);

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "vatreturn/fenetres/impressiontva.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vatreturn {

class TfrmInterfaceTVA;
class TravailImpression;

class TfrmImpression : public forms::Form
{
public:
    TfrmImpression();

    // The creator's part: the return window (its pages are printed through OnPrint), the whole
    // document or the page shown, whether the official print may be asked for, and the
    // company's four address lines. Fails when there is no printer at all.
    void Init(TfrmInterfaceTVA* fenetre, bool document, bool agree, const QStringList& adresse);

    // What the notice pages of a definitive print carry at their top.
    MarqueDefinitive Marque;

    // Prints the return's pages; true when the return is to become final after a clean job.
    std::function<bool(TravailImpression&, bool document, bool definitive)> OnPrint;

    void btValiderClick();
    void btQuitterClick();
    void ControlKeyDown(forms::Control& controle, int& key, int shift);
    void FormKeyDown(int& key, int shift);
    void FormCloseQuery(bool& peutFermer);

    bool Imprime() const { return m_Imprime; }

    forms::CheckBox ChkDefinitive { this, QStringLiteral("ChkDefinitive") };
    // Shown by the editions whose notice is printed with the return (2007); hidden otherwise.
    forms::CheckBox ChkNotice { this, QStringLiteral("ChkNotice") };
    forms::CheckBox ChkLettreArret { this, QStringLiteral("ChkLettreArret") };
    forms::CheckBox ChkImputation { this, QStringLiteral("ChkImputation") };
    forms::Label Label1 { this, QStringLiteral("Label1") };
    forms::ListBox LstPrinters { this, QStringLiteral("LstPrinters") };
    forms::CommandButton btQuitter { this, QStringLiteral("btQuitter") };
    forms::CommandButton btValider { this, QStringLiteral("btValider") };

protected:
    void Construit() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override { FormKeyDown(KeyCode, Shift); }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void imprime();

    TfrmInterfaceTVA* m_Fenetre = nullptr;
    forms::Control* m_PremierFocus = nullptr;
    bool m_Document = false;
    bool m_Imprime = false; // a job is running
    QStringList m_Adresse; // name, address, continuation, postcode and town
    QStringList m_Noms; // the printers of the list, in its order
};

// The dialog over the return window, for the whole document or the page shown.
void OuvreDialogueImpression(TfrmInterfaceTVA& fenetre, bool document, bool agree);

} // namespace vatreturn
