#pragma once
// FrmDclConsole, "Console des déclencheurs": the trigger author's test bench, under "/DEBUG". It
// loads one trigger file, lets the author prepare the trigger's persistent variables in the list
// "Liste des variables persistentes" (one line a variable: name, type word, text form; the last
// line always empty), test the condition, run the first action, see the variables afterwards, and
// evaluate "?"-lines in the immediate zone. Nothing it does reaches dclvars.dat.

#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"

namespace declencheurs {

class FrmDclConsole : public forms::Form
{
public:
    FrmDclConsole();

    forms::Label lblFichier { this, QStringLiteral("lblFichier") };
    forms::TextBox saisFile { this, QStringLiteral("saisFile") };
    forms::CommandButton btnFichier { this, QStringLiteral("btnFichier") };
    forms::CommandButton btnRessource { this, QStringLiteral("btnRessource") };
    forms::CommandButton btnRecharger { this, QStringLiteral("btnRecharger") };
    forms::Label lblDclId { this, QStringLiteral("lblDclId") };
    forms::TextBox saisDclId { this, QStringLiteral("saisDclId") };
    forms::Label lblGrille { this, QStringLiteral("lblGrille") };
    forms::Label lblTitreNom { this, QStringLiteral("lblTitreNom") };
    forms::Label lblTitreType { this, QStringLiteral("lblTitreType") };
    forms::Label lblTitreValeur { this, QStringLiteral("lblTitreValeur") };
    forms::ListBox Grid1 { this, QStringLiteral("Grid1") };
    forms::Frame fraModification { this, QStringLiteral("fraModification") };
    forms::Label lblNom { this, QStringLiteral("lblNom") };
    forms::TextBox saisName { this, QStringLiteral("saisName") };
    forms::Label lblType { this, QStringLiteral("lblType") };
    forms::ComboBox cbxType { this, QStringLiteral("cbxType") };
    forms::Label lblValeur { this, QStringLiteral("lblValeur") };
    forms::TextBox saisValue { this, QStringLiteral("saisValue") };
    forms::CommandButton btnRemplacer { this, QStringLiteral("btnRemplacer") };
    forms::CommandButton btnAjouter { this, QStringLiteral("btnAjouter") };
    forms::CommandButton btnSupprimer { this, QStringLiteral("btnSupprimer") };
    forms::Frame fraCommandes { this, QStringLiteral("fraCommandes") };
    forms::CommandButton btnTester { this, QStringLiteral("btnTester") };
    forms::CommandButton btnExecuter { this, QStringLiteral("btnExecuter") };
    forms::CommandButton btnVider { this, QStringLiteral("btnVider") };
    forms::TextBox saisCode { this, QStringLiteral("saisCode") };
    forms::CommandButton btnFermer { this, QStringLiteral("btnFermer") };
    forms::CommonDialog CommonDialog1 { this, QStringLiteral("CommonDialog1") };

    // Disables what acts on a trigger until one is loaded.
    void Reset();
    // The pending error, in a box titled "Erreur" with the exclamation icon.
    void DisplayError();
    // The list back to its one empty line.
    void ClearVars();

    // One line of the list: a variable, or the empty last line.
    struct Ligne
    {
        QString nom, type, valeur;
    };
    const QList<Ligne>& lignes() const { return m_lignes; }
    // The line shown in the edit fields (0 for the first variable), -1 when none.
    int ligneSelectionnee() const { return m_selection; }

protected:
    void Construit() override;
    void Form_Load() override;

private:
    void choisitFichier(bool ressource);
    void chargeFichier(const QString& chemin);
    void testeCondition();
    void executeAction();
    void appliqueVariables();
    void afficheVariables();
    void selectionLigne();
    bool valeurSaisie(QString& nom, QString& type, QString& valeur);
    void remplace();
    void ajoute();
    void supprime();
    void videVariables();
    void toucheCode(int& KeyCode, int Shift);
    void rafraichitListe(int courante);
    void activeCommandes(bool actives);

    QList<Ligne> m_lignes;
    int m_selection = -1;
    QString m_fichier; // the local path last chosen
};

// The triggers' registrations: the console behind the trigger engine's request, the command
// "ConsoleDeclencheurs" of the utilities menu, and the HTML message window.
void enregistreFenetres();

} // namespace declencheurs
