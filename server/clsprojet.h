#pragma once
// ClsProJet, the creatable class of the automation server ("VELNOR.ClsProjet"): a client program
// names itself, opens one company of the shared data folder through it, keeps a claim in the
// task registry while it works, and gets the record objects. Every result is a status; the text
// of the last failure is read back through Meserreur.
//
// Each object releases only what it took: its own claim of option 131; the workstation letter
// and the LOGUTIL.DAT record of the server go with the last project object of the process.

#include "server/objetautomation.h"

#include <QString>
#include <optional>

namespace server {

class ClsProJet : public ObjetAutomation
{
public:
    ClsProJet();
    ~ClsProJet() override;

    // The server's application title in its messages.
    static QString titreServeur() { return QStringLiteral("VELNOR"); }

    // Let properties.
    void setAppClient(const QString& nom);
    void setAppClientRepert(const QString& dossier) { m_appClientRepert = dossier; }
    void setUtilisateur(const QString& nom) { m_utilisateur = nom; }
    void setUtilisateurMachine(const QString& nom) { m_utilisateurMachine = nom; }
    void setMotdePasse(const QString& motDePasse) { m_motDePasse = motDePasse; }
    void setDebugMode(bool debug);

    // Get properties.
    QString Dossier() const;
    QString NomDb() const;
    QString RepertDossier() const;
    QString Meserreur() const;
    QString TitleExe() const;
    QString GetDbParamName() const;
    QString AppClient() const { return m_appClient; }

    bool Init(const QString& codeLogiciel, const QString& editeur, const QString& typeGamme,
        const QString& exeName);
    QString RepertEXE(bool rechercherSiNonTrouve = false) const;
    // The data folder the server works in for this client: the one it named, else PROJET.INI's.
    // `chemin`, an existing data folder, becomes the client's from its next Init on, and is
    // written into PROJET.INI unless `pourCetteSession`.
    QString RepertDonnees(const std::optional<QString>& chemin = std::nullopt, bool pourCetteSession = false);
    bool DossierOuvre(const QString& dossier, bool flagCreation);
    void DossierFerme();
    QString AjouteTacheVurezo();
    void EnleveTacheVurezo();
    void Espion(const QString& texte, bool numerote);
    QString DossierListe();
    void DossierLien();
    void DossierLetRaisonSociale(const QString& nom);
    void GetRensGen(vb::Variant& dateDebut, vb::Variant& dateFin, qint16& decimales) const;
    void FermetureRecordsetsGlobaux();

    // Member calls by name.
    ResultatMembre lit(const QString& membre) override;
    void ecrit(const QString& membre, const vb::Variant& valeur) override;
    ResultatMembre appelle(const QString& membre, QList<vb::Variant>& arguments) override;

    // A company code the server accepts: a folder name of the data folder, as the company list
    // accepts it (no path or wildcard character, no dot, no blank, 8 characters at most).
    static bool CodeDossierValide(const QString& code);

private:
    void IdentifieClient();
    // The tax-forms and fixed-assets programs serve every publisher: the accounting programs
    // installed (else the running client's folder) tell which one and its range.
    void DetecteEditeur();
    // The range asked of the user when nothing told it.
    void DemandeGamme();
    bool DossierCree(const QString& dossier);
    void trace(const QString& texte) { Espion(texte, false); }
    void traceNumerotee(const QString& texte) { Espion(texte, true); }

    QString m_message;
    QString m_utilisateur;
    QString m_utilisateurMachine;
    QString m_motDePasse;
    QString m_erreur;
    QString m_appClient;
    QString m_appClientRepert;
    qint16 m_taches = 0;
    QString m_editeur;
    QString m_typeGamme;
    QString m_exeName;
    bool m_initialise = false;
    qint32 m_traces = 0;
    // The data folder this client named (RepertDonnees with a folder), with its "\": its Init
    // works there rather than in the folder PROJET.INI names.
    QString m_donneesClient;
};

// The folder of the library itself, where the trace OLEERR.INI goes (a Windows path with "\").
QString DossierBibliotheque();
// Another folder for the trace (tests); "" goes back to the library's own.
void definitDossierBibliotheque(const QString& dossier);

} // namespace server
