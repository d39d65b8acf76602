#pragma once
// WordEnr8, "Mailing Microsoft Word": the main document of a merged mailing. Preparation names the
// document ("Document-type Word:"), creates it when missing with one paragraph listing the merge
// fields («Champ»), converts a ".doc" or ".docx" to ".odt" beside it, writes it as "LastDoc" of
// section "Publipostage" and opens it with the desktop's handler for the user to place the
// fields. Merge printing goes through the merge engine (fax/fusion.h). Without the engine the
// window says so and closes.

#include "fax/mailing.h"
#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QStringList>
#include <functional>

namespace fax {

class WordEnr8 : public forms::Form
{
public:
    WordEnr8();

    qorctl::StdSais Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<qorctl::StdBout> BoutonParcourir { this, QStringLiteral("BoutonParcourir") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::CommonDialog CDLG { this, QStringLiteral("CDLG") };

    // Keeps the merge fields and the name and opens the window as a child of the parent; each
    // document prepared in it is handed to `prepare`.
    void ActiveForm(forms::Form* parent, const QStringList& champs, const QString& document,
        std::function<void(const QString&)> prepare = {});
    void Deload();
    // Merges and prints the document for the record's values on the output the mode names ("F": the
    // fax device; empty: the printer).
    bool EnvoiVersWord(const QString& document, const ValeursFusion& valeurs, const QString& mode = QString());
    // Opens a main document with the desktop's handler; any other name only beeps.
    void OuvreFicDoc(const QString& document);
    void LireParams();
    void ValiderParams();
    int GetOleWordVersion() const;
    // The separator of the merge header: ";" unless section "Publipostage" key "Separateur" says.
    QString LitSepWinIni() const;
    // The merge fields of a new document, in place of the recordset's; 0.
    int SetListChamp(const QStringList& champs);
    void Bouton_Click(int Index);
    // The document last prepared ("" when none).
    const QString& documentPrepare() const { return m_prepare; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void parcourir();
    void prepare();

    QStringList m_champs;
    QStringList m_listeChamps;
    QString m_prepare;
    std::function<void(const QString&)> m_apres;
    int m_version = 0;
};

// The common file dialog on the main documents ("Ouvrir un fichier Microsoft Word..."): the file
// chosen that exists, "" when none.
QString ChoisitDocumentFusion(forms::CommonDialog& cdlg);

} // namespace fax
