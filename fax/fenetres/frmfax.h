#pragma once
// frmFax, "Gestionnaire de Télécopie": the fax manager of the integrated fax. Five tabs: this
// computer's fax settings and the computers allowed to use its modem, the faxes waiting to be
// sent, the fax directory, the journal of the faxes sent and the failed faxes, with their
// details and buttons. "&Envoi" sends the selected waiting fax, or sends a failed one again,
// through the modem control (fax/pilote.h); "&Quitter;Ech" during a send offers to cancel it, and
// the window never goes while a send runs.

#include "fax/fenetres/frmannuaire.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace fax {

class frmFax : public forms::Form, public ListeAnnuaire
{
public:
    frmFax();

    // The tabs.
    static constexpr int OngletReglages = 0, OngletAttente = 1, OngletAnnuaire = 2, OngletEnvois = 3,
                         OngletErreurs = 4;
    // The details: waiting fax 0 to 6, sent fax 10 to 17, failed fax 20 to 26.
    static constexpr int DetailAttente = 0, DetailEnvoi = 10, DetailErreur = 20;

    forms::SSTab Onglet { this, QStringLiteral("Onglet") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ListBox ListUt { this, QStringLiteral("ListUt") };
    forms::ListBox ListFaxAtt { this, QStringLiteral("ListFaxAtt") };
    forms::ControlArray<qorctl::StdBout> FaxAttente { this, QStringLiteral("FaxAttente") };
    forms::ListBox ListAnnu { this, QStringLiteral("ListAnnu") };
    forms::ControlArray<qorctl::StdBout> BtAnnu { this, QStringLiteral("BtAnnu") };
    forms::ListBox ListEnvoi { this, QStringLiteral("ListEnvoi") };
    forms::ControlArray<qorctl::StdBout> BtEnvoi { this, QStringLiteral("BtEnvoi") };
    forms::ListBox ListErreur { this, QStringLiteral("ListErreur") };
    forms::ControlArray<qorctl::StdBout> BtErreur { this, QStringLiteral("BtErreur") };
    forms::ControlArray<qorctl::StdLabel> Legende { this, QStringLiteral("Legende") };
    forms::ControlArray<qorctl::StdLabel> Detail { this, QStringLiteral("Detail") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The directory code of the selected line, "" when none.
    QString GetID() const override;
    // Refills the sent-fax list.
    void InitJournal();
    void MajLigne() override { remplitAnnuaire(); }
    void MajListe() override { remplitAnnuaire(); }
    void MovePrevious() override;
    void MoveNext() override;
    forms::Form* fenetreListe() override { return this; }
    // The directory sheet deletes nothing: the manager's "&Supprimer" does.
    long NbrSelect() const override { return 0; }
    long NbrTotal() const override { return ListAnnu.ListCount(); }
    void Delete() override { }
    void DeleteSelect() override { }
    // 1 saves the settings and closes; 0 closes, or during a send offers to cancel it.
    void Bouton_Click(int Index);
    // The sent-fax list shows the archive.
    void SetModeArchive();
    bool modeArchive() const { return m_archive; }
    // Back to the front: the arrow keys' mode, the pointer, and the focus on the control last used.
    void Form_Activate() override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void place(forms::Control& c, int onglet, int x, int y, int largeur, int hauteur);
    void detail(int index, int onglet, const QString& legende, int y);
    void remplitOrdinateurs();
    void remplitTout();
    void remplitAnnuaire();
    void remplitAttente();
    void remplitErreurs();
    void remplitListe(forms::ListBox& liste, const QString& table, bool enAttente);
    void litReglages();
    void ecritReglages();
    void affiche(int premier, const QString& table, const forms::ListBox& liste, const QStringList& champs);
    void afficheAttente();
    void afficheEnvoi();
    void afficheErreur();
    void majBoutons();
    void envoie(bool enAttente);
    void supprimeFax(bool enAttente);
    void supprimeAnnuaire();
    void corrigeNumero();
    void purge();
    void retourJournal();
    void voir(int detailFichier);
    int idSelectionne(const forms::ListBox& liste) const;

    bool m_archive = false;
    // The control that takes the focus back when the window is activated again.
    forms::Control* m_aReprendre = nullptr;
    bool m_envoi = false; // a send or resend runs from this window
    bool m_fermeApresEnvoi = false;
    QStringList m_codesAnnu;
    QStringList m_codesUt;
    int m_positionAnnu = 0;
};

// The fax windows: the sending parameters of a fax job, the fax mode window and the fax manager.
void enregistreFenetresGestion();

} // namespace fax
