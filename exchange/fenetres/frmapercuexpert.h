#pragma once
// FrmApercu_Expert, "Aperçu avant Export": a file of an exchange run shown to the user. An ECX
// file, the information report or the rejects report of an import as a web page through their
// style sheets; the ECR files of an export as a list, with the text of the one chosen and the
// caret's line and column; a converter plug-in's file as plain text; "Fichier vide" as a plain
// sentence. "&Imprimer;F3" prints what is shown; "&Quitter;Ech" closes.
//
// The window carries the progress member set of a run (`ProgressionEchange`): a run writing the
// file to be shown reports into its bottom bar. Hand a run `progression()` rather than the window:
// the progress object outlives the window, so a run still holding it after the user closed the
// window reads the interruption.
//
// Callers in other windows reach it by name:
//   - forms::InstanceParNom("FrmApercu_Expert") is the window, which is also the run's
//     `ProgressionEchange` (dynamic_cast);
//   - session::OuvreFenetreParNom("FrmApercu_Expert") opens it as a child of the active window;
//     with Affiche's arguments { caller's name, kind, path [, "IMPORT" or "EXPORT"] } it opens it
//     if needed and calls Affiche.

#include "exchange/progression.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <memory>

class QTextBrowser;

namespace exchange {

class FrmApercu_Expert : public forms::Form, public ProgressionEchange
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonImprimer = 1;

    // What ChargeFichier decided is shown: a web page, a text, nothing to print.
    static inline const QString ModeWeb = QStringLiteral("0");
    static inline const QString ModeTexte = QStringLiteral("1");
    static inline const QString ModeRien = QStringLiteral("2");

    FrmApercu_Expert();
    ~FrmApercu_Expert() override;

    forms::Panel panelBoutons { this, QStringLiteral("panelBoutons") };
    qorctl::StdLabel lblTemps { this, QStringLiteral("lblTemps") };
    forms::ProgressBar prgBar { this, QStringLiteral("prgBar") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::Panel panelTexte { this, QStringLiteral("panelTexte") };
    forms::TextBox rtbTexte { this, QStringLiteral("rtbTexte") };
    forms::Panel panelTexteGauche { this, QStringLiteral("panelTexteGauche") };
    forms::ListBox lvFichiers { this, QStringLiteral("lvFichiers") };
    forms::Label labelBas { this, QStringLiteral("labelBas") };
    forms::Panel panelWeb { this, QStringLiteral("panelWeb") };
    forms::Label lblWait { this, QStringLiteral("lblWait") };
    forms::Timer Timer1 { this, QStringLiteral("Timer1") };

    // Loads and shows the file: kind "ecxinfos", "ecxrejets", "qorecrx.dll" (web pages),
    // "qorecr" (the ECR files of the path's folder's DossierFichiersECR), "Fichier vide", or a plug-in's path
    // (the file as text). `sens` "IMPORT" or "EXPORT" words the caption. The caller is not used.
    void Affiche(forms::Form* appelant, const QString& genre, const QString& chemin,
        const QString& sens = QStringLiteral("EXPORT"));
    // Loads the file without laying the window out; `resultat` "Vrai" or "Faux".
    void ChargeFichier(forms::Form* appelant, const QString& genre, const QString& chemin, QString& resultat);

    // The member set of a run, on the window (forwarded to progression()).
    std::shared_ptr<ProgressionEchange> progression() const;
    void vComptesMax(long maximum) override;
    void vEcrituresMax(long maximum) override;
    long vEcrituresMax() const;
    void vTxtEnrComptes(const QString& texte) override;
    void vTxtEnrEcritures(const QString& texte) override;
    void vTxtTempsComptes(const QString& texte) override;
    void vTxtTempsEcritures(const QString& texte) override;
    void vTxtEch(const QString& texte) override;
    QString vTxtEch() const override;
    void vTxtReg(const QString& texte) override;
    QString vTxtReg() const override;
    void vFinExport(bool fini) override;
    bool IncrementeComptes(long n) override;
    bool IncrementeEcritures(long n) override;
    bool vIsLoad() const override;
    bool vIsInterrompu() const override;
    void Refresh() override { forms::Form::Refresh(); }

    // What is shown: "0", "1" or "2"; the path and kind given; the browser.
    const QString& ModeAffichage() const { return m_mode; }
    QTextBrowser* navigateur() const { return m_navigateur; }
    // The HTML page shown (web kinds).
    const QString& pageHtml() const { return m_html; }

    void Bouton_Click(int Index);
    // The caret's line and column into labelBas, when the text holds a line break.
    void MajPosition();
    // The window's layout on its size.
    void Dimensionne();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    class Suivi;
    void lvFichiers_Choix();
    // The text of a file, read whole into the text box; false when it cannot be held.
    bool chargeTexte(const QString& fichier);
    void imprime();

    std::shared_ptr<Suivi> m_suivi;
    QTextBrowser* m_navigateur = nullptr;
    QString m_genre, m_chemin, m_sens, m_mode = ModeRien, m_html;
    int m_premierSaut = 0;
};

// "FrmApercu_Expert" by name, for the windows and the openers.
void enregistreFrmApercuExpert();

} // namespace exchange
