#pragma once
// The legal archiving windows: frmArchive, "Archivage des données", a two-page wizard (the archive
// unit and the period, then the notice to acknowledge before "&Terminer;F2" makes the archive),
// and frmArchivePassWD, "Mot de passe archivage", which sets or changes the archive password (this
// user's setting, never shown). Openers: "LanceArchivage" (the wizard), "HistoriqueArchives" (the
// history report) and "frmArchivePassWD".

#include "closing/archivage.h"
#include "dialogs/ordrepages.h"
#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace closing {

inline const QString TitreArchive = QStringLiteral("Archivage des données");
inline const QString MessageRienAArchiver = QStringLiteral(
    "i#Toutes les sessions d'archivage possibles ont été réalisées.@@Vous pouvez consulter l'historique des "
    "archivages par le menu \"Utilitaire/Archivage des données/Consultation de l'historique\".");
inline const QString TexteAcceptation = QStringLiteral("J'ai pris connaissance des informations liées à l'archivage.");

inline const QString MessageRienDemandeParLaComptabilite = QStringLiteral(
    "i#Aucune session d'archivage n'a été demandée par la comptabilité ou elles ont toutes été réalisées.@@Pour "
    "réaliser un archivage de vos données, lancez d'abord un archivage depuis la comptabilité.");

// The periods the wizard offers: the fiscal year before the current one when it is not archived,
// then the closed months oldest first; the first label is the one proposed. A unit recorded that no
// longer exists is said and replaced by the default.
PreparationArchivage PreparationAssistant();

class frmArchive : public forms::Form, public HoteProgression
{
public:
    static constexpr int ChampUnite = 0;
    static constexpr int ChampPeriode = 1;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonContinuer = 2;
    static constexpr int BoutonAide = 3;
    static constexpr int BoutonEnSavoirPlus = 4;
    static constexpr int BoutonMotDePasse = 5;
    static constexpr int BoutonTerminer = 6;
    static constexpr int PageChoix = 0; // the unit and the period
    static constexpr int PageAvis = 1; // the notice to acknowledge

    frmArchive();

    qorctl::StdLabel lblTitre { this, QStringLiteral("lblTitre") };
    qorctl::StdLabel lblTitre2 { this, QStringLiteral("lblTitre2") };
    forms::ControlArray<forms::Frame> Page { this, QStringLiteral("Page") };
    forms::ControlArray<qorctl::StdLabel> Label { this, QStringLiteral("Label") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdLabel Label1 { this, QStringLiteral("Label1") };
    qorctl::StdLabel LibCheminArchive { this, QStringLiteral("LibCheminArchive") };
    qorctl::StdLabel Label2 { this, QStringLiteral("Label2") };
    qorctl::StdLabel Label3 { this, QStringLiteral("Label3") };
    qorctl::StdCoche ChkAccept { this, QStringLiteral("ChkAccept") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Prepares the wizard and shows it as a child of the parent until it closes; or says why
    // there is nothing to archive. False when it was not shown. `vurezo`: the accounting's own
    // wizard; otherwise, with `cheminCompta` (the accounting company's database), the linked mode
    // offers the sessions that accounting company realised, under its unit and archive name.
    bool Charger(forms::Form* parent, const QString& cheminCompta = QString(), bool vurezo = true);
    // Makes the archive of the current choices; true on success.
    bool Traitement();

    const PreparationArchivage& preparation() const { return m_preparation; }
    QString repertoireAffiche() const { return LibCheminArchive.Caption(); }

    void Bouton_Click(int Index);

    // The progress of the archive run, in the progress window.
    bool SetProgress(long nombre, const QString& texte) override;
    bool DoProgress(const QString& titre, const QString& texte) override;
    void FinProgress() override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    // Shows the page the order stands on, with its buttons.
    void montrePage();
    void fermeComptabilite();
    void majChemin();
    void Saisie_Recherche(int Index);

    PreparationArchivage m_preparation;
    dao::Database m_compta; // open in the linked mode
    bool m_active = false;
    bool m_optionTenue = false;
    long m_etape = 0; // the archive run's progress
    dialogs::OrdrePages m_pages { PageAvis };
};

class frmArchivePassWD : public forms::Form
{
public:
    static constexpr int ChampActuel = 0;
    static constexpr int ChampNouveau = 1;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;

    frmArchivePassWD();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<forms::TextBox> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    QString m_actuel;
};

void enregistreFenetresArchivage();

} // namespace closing
