#pragma once
// The shared task registry "TacheRes.Dat": how the workstations of one data folder learn what
// the others do. The file holds lock-only bytes (the edit guard at offset 0, one slot byte per
// logged-in workstation at offsets 1 to 60, the transaction byte at offset 505) in a 511-byte
// header, then blocks of 300 entries of 40 bytes. Offset 61 of the header holds the letter of the
// workstation that last took the guard, so that one waiting for it can say who holds it:
//
//     company code padded to LgCodeDossier | task key padded to 39 - L | owner's letter
//
// Every check-and-register runs under the edit guard, so two workstations cannot both take the
// same claim. A registry object is one program's view of the file: the main program and the
// automation server running in the same process each keep their own, with their own handle,
// and exclude each other like two workstations.

#include "platform/win/fichierpartage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace company {

class RegistreTaches
{
public:
    static constexpr int TailleEntree = 40;
    static constexpr int EntreesParBloc = 300;
    static constexpr int TailleBloc = TailleEntree * EntreesParBloc;
    static constexpr int PremierBlocPrincipal = 512; // 1-based position of block 0
    static constexpr int TailleCle = TailleEntree - 1; // company part and task key, without the letter
    static constexpr qint64 PositionDetenteurGarde = 62; // 1-based: the byte after the slot bytes
    static constexpr int EssaisGardeSansPause = 100;
    static constexpr int PauseGardeMaxiMs = 20;
    static constexpr int DelaiGardeDefautMs = 30000;

    // One task file: the data folder's, or the second context's in another folder.
    struct Contexte
    {
        win::HANDLE handle = 0; // 0: not open; INVALID_HANDLE_VALUE: the open failed
        qint64 premierBloc = PremierBlocPrincipal;
        QString lettre; // this workstation's letter, Chr(64 + slot)
        QString societe; // the company part as CleSociete gave it
        bool societeOuverte = true; // the company part follows CodeDossier
        bool echecSignale = false; // the user was told the file cannot be opened
    };

    RegistreTaches();
    ~RegistreTaches();
    RegistreTaches(const RegistreTaches&) = delete;
    RegistreTaches& operator=(const RegistreTaches&) = delete;

    // Options of the next ReserveTache, set by a caller for one call.
    bool IgnorePostePropre = false;
    QString TacheIgnoree;
    // How many brackets of this program share the transaction byte it holds.
    int CompteVerrouTransaction = 0;
    // Longest wait for the edit guard, in milliseconds: past it the operation is given up and the
    // user told who holds the guard.
    int delaiGardeMs = DelaiGardeDefautMs;

    Contexte& principal() { return m_principal; }
    Contexte& secondaire() { return m_secondaire; }
    // The second context serves the task file of another folder (a company folder): its
    // "TacheRes.Dat", else the older "Tache.dat" when only that one exists there.
    void UtiliseDossierTaches(const QString& dossier, int nombrePostes = 60);
    void UtiliseRegistrePrincipal();
    bool contexteSecondaire() const { return m_secondaireCourant; }
    Contexte& courant() { return m_secondaireCourant ? m_secondaire : m_principal; }

    // The task file of the current context, as a Windows path.
    QString cheminFichier() const;

    // Opens the current context's file, creating it as the header and one empty block.
    // False when it cannot be opened: the user is told once, and the operations that need
    // the registry refuse until it opens again.
    bool OuvreFichierTaches();
    // Makes the current context the working one, opens its file when needed and takes the
    // edit guard. False when the file is not usable, or another workstation kept the guard past
    // delaiGardeMs (the user is told who).
    bool SelectionneFichierTaches();
    void LibereVerrouEdition();
    // True when the file of the current context could not be opened.
    bool indisponible() { return courant().handle == win::INVALID_HANDLE_VALUE; }

    // Check and register in one step: the first entry that conflicts with the patterns
    // (TAB-separated: an exact key, "*", "X ", "XX", or "{" and a prefix), else "" after writing
    // the entry of Tache (when not empty). While the file cannot be opened, or its guard cannot be
    // had, the answer is EntreeIndisponible(), which conflicts with everything.
    QString ReserveTache(const QString& tache, const QString& conflits);
    // Several checks-and-registers in one pass over the file, in the order given, each pair a task
    // and its patterns as ReserveTache takes them (an entry written for one counts for the next
    // ones): for each, its first conflicting entry or "".
    QStringList ReserveTaches(const QList<std::pair<QString, QString>>& demandes);
    // Removes this workstation's first entry spelled exactly so, in the current company.
    void EnleveTache(const QString& tache);
    // The same for several tasks in one pass over the file (a task given twice, two entries).
    void EnleveTaches(const QStringList& taches);
    // Removes every entry of this workstation, all companies.
    void EnleveTachesPoste();
    void CleSociete(const QString& code);
    // The working company part: the open company's code upper-cased while CleSociete named it.
    QString partieSociete();

    // The letter of the main context ("" when not logged in).
    QString LettrePoste() const { return m_principal.lettre; }

    // Position of the transaction byte, 1-based, and the working handle, for the bracket.
    qint64 positionTransaction() const { return m_premierBloc - 6; }
    win::HANDLE handleTravail() const { return m_handle; }

    // Takes a letter among n slot bytes (the workstation's login to the registry); blanks the
    // registry and deletes LOGUTIL.DAT when no other workstation holds a slot.
    bool InitTache(int n = 60);
    // The last InitTache found every slot held by other workstations.
    bool postesComplets() const { return m_postesComplets; }
    // Logout: removes the entries, frees the slot, closes the file.
    void LiberePoste();
    // Closes the files without removing anything (a killed program, as the system sees it).
    void fermeFichiers();
    // Back to a program that never logged in (tests).
    void reinitialise();

    // Block 0's slots and those after it, as the file holds them now (for tests and tools).
    QList<QString> entrees();

private:
    int longueurCode() const;
    QString entreeComplete(const QString& tache);
    void signaleIndisponible();
    void noteDetenteurGarde();
    QString detenteurGarde();
    void signaleGardeRefusee();
    bool litBloc(qint64 position, QByteArray& bloc);
    void blanchitRegistre();

    Contexte m_principal;
    Contexte m_secondaire;
    QString m_dossierSecondaire;
    int m_postesSecondaire = 60;
    bool m_secondaireCourant = false;
    // Working values of the operation in progress.
    win::HANDLE m_handle = 0;
    qint64 m_premierBloc = PremierBlocPrincipal;
    bool m_gardeRefusee = false;
    bool m_postesComplets = false;
};

// The main program's registry.
RegistreTaches& registre();

// The answer of ReserveTache while the task file cannot be opened.
QString EntreeIndisponible();

// An entry taken apart: company part, task key (trimmed, upper case), owner's letter and the
// owner's computer identifier from LOGUTIL.DAT.
struct TacheDecodee
{
    QString Societe;
    QString Tache;
    QString Lettre;
    QString Identifiant;
};
TacheDecodee DecodeTache(const QString& entree);

// The box of a lock call that failed otherwise than by a conflict.
void MessageErreurVerrou(int code);

} // namespace company
