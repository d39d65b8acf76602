/*
 * Keeps a file shared by the workstations in which each running task is a fixed-size entry:
 * company code, task, then the workstation's letter. Byte 1 is locked as a guard around the passes
 * that change the entries, and a workstation is logged in as long as it keeps its slot byte
 * locked. InitTache takes a slot and so a letter, ReserveTaches looks for conflicts and writes
 * entries, EnleveTaches blanks them, and LiberePoste gives everything back. The same methods serve
 * the data folder's file or the one of another folder, whichever was selected last. An operation
 * that obtains the guard has to release it through LibereVerrouEdition.
 */
#include "company/taches.h"
#include "core/processus.h"

#include "company/poste.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/identiteposte.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <QHash>
#include <algorithm>

namespace company {

namespace {

    bool toutBlancs(const QByteArray& bloc, int debut, int longueur)
    {
        for (int i = debut; i < debut + longueur; ++i)
            if (bloc[i] != ' ') return false;
        return true;
    }

    bool toutZeros(const QByteArray& bloc, int debut, int longueur)
    {
        for (int i = debut; i < debut + longueur; ++i)
            if (bloc[i] != '\0') return false;
        return true;
    }

    // A free slot has two forms: blanks where an entry was removed, zero bytes where a new file
    // was never written to. A mix of both counts as occupied.
    bool slotLibre(const QByteArray& bloc, int debut)
    {
        return toutBlancs(bloc, debut, RegistreTaches::TailleEntree)
            || toutZeros(bloc, debut, RegistreTaches::TailleEntree);
    }

    // 0 stands for a file not opened yet or closed again, INVALID_HANDLE_VALUE for an opening that
    // failed; both must be kept away from the file calls.
    bool handleValide(win::HANDLE h)
    {
        return h != 0 && h != win::INVALID_HANDLE_VALUE;
    }

    // The block is filled with blanks before the read, so that the part a short read at the end of
    // the file does not reach counts as free slots. False means nothing was read: the end of the
    // file.
    bool litBlocDe(win::HANDLE h, qint64 position, QByteArray& bloc)
    {
        bloc = QByteArray(RegistreTaches::TailleBloc, ' ');
        return win::LitOctets(h, position, bloc) > 0;
    }

    // Blanks every entry of that letter (under the guard the caller holds).
    void blanchitEntreesDe(win::HANDLE h, qint64 premierBloc, const QString& lettre)
    {
        // The letter must not be empty, since its first byte is taken without a check.
        const char octet = codepage::toCp1252(lettre).at(0);
        const int taille = RegistreTaches::TailleEntree;
        qint64 position = premierBloc;
        QByteArray bloc;
        while (litBlocDe(h, position, bloc)) {
            bool change = false;
            for (int i = 0; i < RegistreTaches::EntreesParBloc; ++i) {
                const int debut = i * taille;
                if (bloc[debut + taille - 1] == octet && !slotLibre(bloc, debut)) {
                    bloc.replace(debut, taille, QByteArray(taille, ' '));
                    change = true;
                }
            }
            // The whole block goes back, the other workstations' entries with it. Without the
            // guard, an entry written between the read and this write would be lost.
            if (change) win::EcritOctets(h, position, bloc);
            position += RegistreTaches::TailleBloc;
        }
    }

    // Whether the workstation of another letter is still logged in: its slot byte held. A
    // workstation that ended without logging out (killed, or its computer stopped) lost its slot
    // lock with its process, so its entries bind nobody any more. A letter outside the slots (an
    // entry of a program not logged in) cannot be checked and stays in force. Each letter is tried
    // once per pass (`vus`).
    bool autrePosteConnecte(win::HANDLE h, qint64 premierBloc, QChar lettre, QHash<QChar, bool>& vus)
    {
        // Letter C (67) gives slot 3, whose lock is byte 4, as InitTache takes it. The test below
        // also leaves out a file whose entries begin at or before that byte.
        const int slot = lettre.unicode() - 64;
        if (slot < 1 || slot > 60 || premierBloc <= slot + 1) return true;
        const auto vu = vus.constFind(lettre);
        if (vu != vus.cend()) return *vu;
        bool connecte = true;
        // Obtaining the lock proves that nobody holds the slot, so it is released at once; a
        // different result counts as logged in. ReserveTaches probes under the guard, which
        // InitTache takes too, so a login cannot mistake this short lock for a workstation.
        if (win::VerrouilleOctets(h, slot + 1, slot + 1) == win::VerrouOk) {
            win::DeverrouilleOctets(h, slot + 1, slot + 1);
            connecte = false;
        }
        vus.insert(lettre, connecte);
        return connecte;
    }

} // namespace

RegistreTaches::RegistreTaches() = default;

RegistreTaches::~RegistreTaches()
{
    fermeFichiers();
}

namespace {

    // The layers below the company read this workstation's letter from the registry.
    class IdentiteRegistre : public core::IdentitePoste
    {
    public:
        // Only a reference is kept, so the registry has to outlive this object.
        explicit IdentiteRegistre(const RegistreTaches& registre)
            : m_registre(registre)
        {
        }
        // Read again at each call, so the answer follows a login or a logout.
        QString Lettre() const override { return m_registre.LettrePoste(); }

    private:
        const RegistreTaches& m_registre;
    };

} // namespace

RegistreTaches& registre()
{
    // The registry of this owner of the process's state; the workstation's letter it gives is the
    // identity the core reads, from its first use.
    struct RegistreDuProcessus
    {
        RegistreTaches registre;
        // Declared after the registry it refers to: members are built in this order and destroyed
        // in the reverse one, so the reference holds throughout.
        IdentiteRegistre identite { registre };
        bool installee = false;
    };
    RegistreDuProcessus& e = core::processus().etat<RegistreDuProcessus>();
    if (!e.installee) {
        core::installeIdentitePoste(&e.identite);
        e.installee = true;
    }
    return e.registre;
}

// Not being empty, it reads as a conflict to callers that take an empty answer of ReserveTache as
// the permission to go on, as VerifAccesPoste does.
QString EntreeIndisponible()
{
    // A company part and key no real entry can have: the key holds a character that no task
    // key is written with, and the letter slot a "?" that no slot gives.
    return QString(RegistreTaches::TailleCle, QLatin1Char('\x01')) + QLatin1Char('?');
}

// A negative code brings its own sign and a positive one gets a space in its place: "n°-5" but "n°
// 33".
void MessageErreurVerrou(int code)
{
    core::MsgBoite(QStringLiteral("Erreur de lock n°")
        + (code < 0 ? QString::number(code) : QLatin1Char(' ') + QString::number(code)));
}

// Makes the file of another folder the current one. A file already open there is kept when the
// folder is the same, ignoring case and a missing final backslash; otherwise it is closed, and the
// next operation opens the new one. The letter comes from the data folder's file, so the login
// there has to come first.
void RegistreTaches::UtiliseDossierTaches(const QString& dossier, int nombrePostes)
{
    if (m_secondaire.handle != 0
        && core::AvecAntislash(dossier).compare(m_dossierSecondaire, Qt::CaseInsensitive) != 0) {
        if (handleValide(m_secondaire.handle)) win::FermeFichier(m_secondaire.handle);
        m_secondaire.handle = 0;
    }
    m_dossierSecondaire = core::AvecAntislash(dossier);
    m_postesSecondaire = nombrePostes;
    m_secondaire.lettre = m_principal.lettre;
    m_secondaireCourant = true;
}

// Only the selection changes: the other folder's file stays open for the next
// UtiliseDossierTaches.
void RegistreTaches::UtiliseRegistrePrincipal()
{
    m_secondaireCourant = false;
}

QString RegistreTaches::cheminFichier() const
{
    if (!m_secondaireCourant) return core::programme().RepDonnees + QStringLiteral("TacheRes.Dat");
    const QString nouveau = m_dossierSecondaire + QStringLiteral("TacheRes.Dat");
    const QString ancien = m_dossierSecondaire + QStringLiteral("Tache.dat");
    // The older name serves only when it is the only one there; with neither file present, the
    // newer name is returned.
    if (!core::FichierExiste(nouveau) && core::FichierExiste(ancien)) return ancien;
    return nouveau;
}

// Speaks once per file: the flag stays set through repeated failures, and a successful opening or
// fermeFichiers clears it.
void RegistreTaches::signaleIndisponible()
{
    Contexte& c = courant();
    if (c.echecSignale) return;
    c.echecSignale = true;
    core::MsgBoite(QStringLiteral("!#Le fichier des tâches partagé@") + cheminFichier()
            + QStringLiteral("@ne peut pas être ouvert.@@Les traitements qui doivent s'accorder avec les "
                             "autres postes@sont refusés tant qu'il reste inaccessible."),
        QStringLiteral("Fichier des tâches"));
}

bool RegistreTaches::OuvreFichierTaches()
{
    Contexte& c = courant();
    const QString chemin = cheminFichier();
    // Tache.dat leaves byte 1 for the guard and one byte per workstation before its entries: with
    // 10 workstations the first entry is at byte 12.
    if (m_secondaireCourant)
        c.premierBloc
            = chemin.endsWith(QStringLiteral("Tache.dat")) ? m_postesSecondaire + 2 : PremierBlocPrincipal;
    win::HANDLE h = win::OuvreFichierPartage(chemin);
    // An empty file gets its header and exactly one block of zeros. Positions count from 1, so
    // bytes 1 to premierBloc + TailleBloc - 1 are written, and slotLibre reads that block as free.
    if (h != win::INVALID_HANDLE_VALUE && win::TailleFichier(h) == 0) {
        win::EcritOctets(h, 1, QByteArray(static_cast<int>(c.premierBloc) + TailleBloc - 1, '\0'));
        win::FermeFichier(h);
        h = win::OuvreFichierPartage(chemin);
    }
    CompteVerrouTransaction = 0;
    // Stored even when the opening failed: handleValide rejects it, so the next operation tries to
    // open the file again.
    c.handle = h;
    if (h == win::INVALID_HANDLE_VALUE) {
        signaleIndisponible();
        return false;
    }
    c.echecSignale = false;
    return true;
}

// True means that the guard is held and m_handle and m_premierBloc describe the current file. On
// false the caller must neither read nor write entries; m_gardeRefusee then tells a guard that
// stayed taken from the other failures.
bool RegistreTaches::SelectionneFichierTaches()
{
    Contexte& c = courant();
    m_gardeRefusee = false;
    m_premierBloc = c.premierBloc;
    if (!handleValide(c.handle) && !OuvreFichierTaches()) {
        m_handle = win::INVALID_HANDLE_VALUE;
        return false;
    }
    m_handle = c.handle;
    // Taken again because OuvreFichierTaches may just have changed it for a file of the older
    // layout.
    m_premierBloc = c.premierBloc;
    // The holder keeps the guard for one pass over the file: a few tries without a pause, then
    // pauses that lengthen up to PauseGardeMaxiMs, until delaiGardeMs has passed.
    const double debut = core::InstantAttente();
    const auto attenduMs = [debut] { return (core::InstantAttente() - debut) * 1000.0; };
    bool statutAffiche = false;
    for (int essai = 0;; ++essai) {
        const int r = win::VerrouilleOctets(m_handle, 1, 1);
        if (r == win::VerrouOk) {
            if (statutAffiche) core::AfficheStatut(QString());
            noteDetenteurGarde();
            return true;
        }
        // Only a lock held elsewhere is worth waiting for; another code is reported at once.
        if (r != win::DetenuAilleurs) {
            MessageErreurVerrou(r);
            return false;
        }
        // Frees the guard when this very handle kept it from an interrupted operation.
        win::DeverrouilleOctets(m_handle, 1, 1);
        // Checked after a try and before a pause, so the lock is tried at least once even with a
        // delay of 0.
        if (attenduMs() >= delaiGardeMs) {
            if (statutAffiche) core::AfficheStatut(QString());
            signaleGardeRefusee();
            m_gardeRefusee = true;
            return false;
        }
        if (essai < EssaisGardeSansPause) continue;
        if (!statutAffiche && attenduMs() >= 1000) {
            core::AfficheStatut(QStringLiteral("Fichier des tâches occupé, veuillez patienter ... "));
            statutAffiche = true;
        }
        // The first pause is 1, the next 2, then 3, up to the ceiling: short waits end quickly,
        // and long ones do not flood the shared file with lock calls.
        core::PauseAttente(std::min(essai - EssaisGardeSansPause + 1, PauseGardeMaxiMs));
    }
}

// Leaves the letter in a header byte so that a workstation refused later can name the holder. The
// byte is not cleared on release: it tells who took the guard last.
void RegistreTaches::noteDetenteurGarde()
{
    // Tache.dat of a company folder has no free byte before its entries.
    if (m_premierBloc <= PositionDetenteurGarde) return;
    const QString lettre = courant().lettre;
    win::EcritOctets(m_handle, PositionDetenteurGarde,
        lettre.isEmpty() ? QByteArray(1, '\0') : codepage::toCp1252(lettre.left(1)));
}

QString RegistreTaches::detenteurGarde()
{
    if (m_premierBloc <= PositionDetenteurGarde) return {};
    QByteArray octet(1, ' ');
    if (win::LitOctets(m_handle, PositionDetenteurGarde, octet) != 1) return {};
    // Zero: a workstation not logged in yet, or a file that never had a holder.
    const QString lettre = codepage::fromCp1252(octet);
    // Zero and blank both sort below A and name nobody. This workstation's own letter is left over
    // from an earlier pass and says nothing about the present holder.
    if (lettre.at(0) < QLatin1Char('A') || lettre == courant().lettre) return {};
    const QString identifiant = LitLogUtil(lettre);
    return identifiant.isEmpty() ? lettre : identifiant;
}

void RegistreTaches::signaleGardeRefusee()
{
    const QString detenteur = detenteurGarde();
    // The delay is rounded up to whole seconds: 1500 ms gives 2499 / 1000, shown as 2, while 5000
    // ms stays 5.
    core::MsgBoite(QStringLiteral("!#Le fichier des tâches partagé est réservé depuis plus de ")
            + QString::number((delaiGardeMs + 999) / 1000) + QStringLiteral(" secondes@")
            + (detenteur.isEmpty() ? QStringLiteral("par un autre poste.")
                                   : QStringLiteral("par le poste '") + detenteur + QStringLiteral("'."))
            + QStringLiteral("@@L'opération est abandonnée : relancez-la lorsque@ce poste aura terminé "
                             "ou aura été arrêté."),
        QStringLiteral("Fichier des tâches"));
}

void RegistreTaches::LibereVerrouEdition()
{
    if (handleValide(m_handle)) win::DeverrouilleOctets(m_handle, 1, 1);
}

int RegistreTaches::longueurCode() const
{
    return core::programme().LongueurCodeDossier();
}

// Sets the company of the entries that follow, padded or cut to the code length. When it is the
// open company, a flag is set as well, and partieSociete then reads the current code at each call
// instead of this copy.
void RegistreTaches::CleSociete(const QString& code)
{
    Contexte& c = courant();
    c.societe = code.leftJustified(longueurCode(), QLatin1Char(' '), true);
    c.societeOuverte = code.compare(core::dossier().CodeDossier, Qt::CaseInsensitive) == 0;
}

QString RegistreTaches::partieSociete()
{
    Contexte& c = courant();
    if (c.societeOuverte)
        return core::dossier().CodeDossier.toUpper().leftJustified(longueurCode(), QLatin1Char(' '), true);
    return c.societe;
}

// The result is TailleCle characters plus the letter, whatever the input: a short task is padded
// and a long one cut, so tasks that differ only past the cut share an entry. Without a login the
// letter is a blank, which autrePosteConnecte cannot check and so leaves in force.
QString RegistreTaches::entreeComplete(const QString& tache)
{
    const int l = longueurCode();
    QString lettre = courant().lettre;
    if (lettre.isEmpty()) lettre = QStringLiteral(" ");
    return partieSociete() + tache.leftJustified(TailleCle - l, QLatin1Char(' '), true) + lettre.left(1);
}

bool RegistreTaches::litBloc(qint64 position, QByteArray& bloc)
{
    bloc = QByteArray(TailleBloc, ' ');
    return win::LitOctets(m_handle, position, bloc) > 0;
}

QString RegistreTaches::ReserveTache(const QString& tache, const QString& conflits)
{
    return ReserveTaches({ { tache, conflits } }).value(0);
}

// Gives one answer per request, in order: empty when nothing conflicts, else the entry in the way.
// The requests are not all or nothing: those already written stay when a later one is refused, and
// the caller has to remove them.
QStringList RegistreTaches::ReserveTaches(const QList<std::pair<QString, QString>>& demandes)
{
    QStringList resultats;
    if (!SelectionneFichierTaches()) {
        const QString refus = indisponible() || m_gardeRefusee ? EntreeIndisponible() : QString();
        for (qsizetype i = 0; i < demandes.size(); ++i)
            resultats << refus;
        return resultats;
    }
    const QString societe = partieSociete();
    // Without a company no key can be formed: nothing is written and the answers are empty.
    if (societe.trimmed().isEmpty()) {
        LibereVerrouEdition();
        for (qsizetype i = 0; i < demandes.size(); ++i)
            resultats << QString();
        return resultats;
    }
    // The file read once: its entries in file order, its free slots, its end.
    struct Occupee
    {
        QString entree, haute;
    };
    QList<Occupee> occupees;
    QList<qint64> libres;
    qint64 fin = m_premierBloc;
    QByteArray bloc;
    while (litBloc(fin, bloc)) {
        for (int i = 0; i < EntreesParBloc; ++i) {
            const int debut = i * TailleEntree;
            if (slotLibre(bloc, debut)) {
                libres << fin + debut;
                continue;
            }
            const QString entree = codepage::fromCp1252(bloc.mid(debut, TailleEntree));
            occupees.append({ entree, entree.toUpper() });
        }
        fin += TailleBloc;
    }
    // Complete with this workstation's letter, so only its own entry is passed over. With "-1", as
    // VerifAccesPoste sets it, the same entry under another letter still conflicts.
    const QString ignoree = TacheIgnoree.isEmpty() ? QString() : entreeComplete(TacheIgnoree);
    // Only the data folder's file has its workstations' slot bytes held.
    const bool verifieConnexion = !m_secondaireCourant;
    QHash<QChar, bool> postesVus;
    qsizetype prochainLibre = 0;
    for (const auto& [tache, conflits] : demandes) {
        const QString e = entreeComplete(tache);
        const QChar lettre = e.at(TailleEntree - 1);
        QStringList prefixes;
        // Pieces are separated by tabs. "*" is the requested key itself, "X ", "XX" and a piece
        // after "{" match the beginning of a task, and the others the whole task: "{12" finds 12
        // and 120, while "12" finds only 12.
        for (const QString& piece : conflits.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
            if (prefixes.size() == 50) break;
            QString p;
            if (piece == QLatin1String("*"))
                p = e.left(TailleCle);
            else if (piece == QLatin1String("X ") || piece == QLatin1String("XX"))
                p = societe + piece;
            else if (piece.startsWith(QLatin1Char('{')))
                p = societe + piece.mid(1);
            else
                p = QString(societe + piece).leftJustified(TailleCle, QLatin1Char(' '), true);
            prefixes << p.toUpper();
        }
        QString resultat;
        for (qsizetype k = 0; k < occupees.size() && resultat.isEmpty(); ++k) {
            const Occupee& o = occupees.at(k);
            for (const QString& p : std::as_const(prefixes)) {
                if (!o.haute.startsWith(p)) continue;
                // The letter is the last character of an entry, at index TailleEntree - 1.
                const bool propre = IgnorePostePropre && o.entree.at(TailleEntree - 1) == lettre;
                if (!propre && !(!ignoree.isEmpty() && o.entree == ignoree)
                    && (!verifieConnexion || o.entree.at(TailleEntree - 1) == lettre
                        || autrePosteConnecte(
                            m_handle, m_premierBloc, o.entree.at(TailleEntree - 1), postesVus)))
                    resultat = o.entree;
                // One matching prefix is enough: the tests above depend on the entry and not on
                // the prefix, so another match would give the same verdict.
                break;
            }
        }
        // An empty task only asks about conflicts and writes nothing.
        if (resultat.isEmpty() && !tache.isEmpty()) {
            qint64 position;
            if (prochainLibre < libres.size())
                position = libres.at(prochainLibre++);
            else {
                // With no free slot left, the entry goes past the last block read. The rest of its
                // new block need not exist, since litBloc shows missing bytes as blanks.
                position = fin;
                fin += TailleEntree;
            }
            win::EcritOctets(m_handle, position, codepage::toCp1252(e));
            // Added to the list in memory too, so that the next requests of the same call see it
            // as they would in the file.
            occupees.append({ e, e.toUpper() });
        }
        resultats << resultat;
    }
    LibereVerrouEdition();
    return resultats;
}

void RegistreTaches::EnleveTache(const QString& tache)
{
    EnleveTaches({ tache });
}

// Removes as many copies as the list names: a task reserved twice has two entries, and giving it
// once leaves one. Entries are compared byte for byte with company and letter, so the company must
// be the one selected for the reservation.
void RegistreTaches::EnleveTaches(const QStringList& taches)
{
    if (taches.isEmpty() || !SelectionneFichierTaches()) return;
    // Each entry to remove, with how many times it was given.
    QHash<QByteArray, int> restantes;
    for (const QString& t : taches)
        ++restantes[codepage::toCp1252(entreeComplete(t))];
    qint64 position = m_premierBloc;
    QByteArray bloc;
    while (!restantes.isEmpty() && litBloc(position, bloc)) {
        for (int i = 0; i < EntreesParBloc && !restantes.isEmpty(); ++i) {
            if (slotLibre(bloc, i * TailleEntree)) continue;
            const auto k = restantes.find(QByteArray::fromRawData(bloc.constData() + i * TailleEntree, TailleEntree));
            if (k == restantes.end()) continue;
            win::EcritOctets(m_handle, position + i * TailleEntree, QByteArray(TailleEntree, ' '));
            if (--*k == 0) restantes.erase(k);
        }
        position += TailleBloc;
    }
    LibereVerrouEdition();
}

// Covers every company in the current file, since only the letter is compared.
void RegistreTaches::EnleveTachesPoste()
{
    const QString lettre = courant().lettre;
    if (lettre.isEmpty() || !SelectionneFichierTaches()) return;
    blanchitEntreesDe(m_handle, m_premierBloc, lettre);
    LibereVerrouEdition();
}

// The first block is written before anything is read, so the file has at least one block of blanks
// afterwards.
void RegistreTaches::blanchitRegistre()
{
    const QByteArray blancs(TailleBloc, ' ');
    qint64 position = m_premierBloc;
    QByteArray bloc;
    do {
        win::EcritOctets(m_handle, position, blancs);
        position += TailleBloc;
    } while (litBloc(position, bloc));
}

// Logs the workstation in on the first free slot of n. False means a failure or no slot left, and
// m_postesComplets is true only in the second case.
bool RegistreTaches::InitTache(int n)
{
    Contexte& c = courant();
    c.societeOuverte = true;
    m_postesComplets = false;
    if (!SelectionneFichierTaches()) return false;
    int slot = 0;
    bool autrePoste = false;
    // Stops early only once a slot is taken and another workstation has been seen. Being alone is
    // thus concluded only after all n bytes have been tried.
    for (int i = 1; i <= n && !(slot > 0 && autrePoste); ++i) {
        const int r = win::VerrouilleOctets(m_handle, i + 1, i + 1);
        if (r == win::DetenuAilleurs) {
            autrePoste = true;
        } else if (r != win::VerrouOk) {
            LibereVerrouEdition();
            MessageErreurVerrou(r);
            return false;
        } else if (slot == 0) {
            // This lock is kept after the method returns: it is what shows the others that the
            // workstation is logged in.
            slot = i;
        } else {
            win::DeverrouilleOctets(m_handle, i + 1, i + 1);
        }
    }
    // With no other slot held, the entries left belong to workstations that are gone, so the whole
    // registry is cleared.
    if (!autrePoste) {
        blanchitRegistre();
        const QString logutil = core::programme().RepDonnees + QStringLiteral("LOGUTIL.DAT");
        if (core::FichierExiste(logutil)) QFile::remove(win::cheminLinux(logutil));
    }
    if (slot > 0) {
        // Slot 1 gives A and slot 26 Z; the next ones go on through the character table, slot 27
        // being "[".
        c.lettre = QString(QChar(64 + slot));
        // A letter free while others are logged in may have been left by a workstation that was
        // killed: what it kept is not this workstation's.
        if (autrePoste) blanchitEntreesDe(m_handle, m_premierBloc, c.lettre);
    }
    m_postesComplets = slot == 0;
    LibereVerrouEdition();
    return slot > 0;
}

void RegistreTaches::LiberePoste()
{
    m_secondaireCourant = false;
    const QString lettre = m_principal.lettre;
    if (!lettre.isEmpty()) {
        // The entries go while the slot is still locked. Were the slot freed first, another
        // workstation could take the letter and have its new entries blanked here.
        EnleveTachesPoste();
        if (handleValide(m_principal.handle)) {
            // Letter A (65) gives byte 2, the i + 1 that InitTache locked for slot 1.
            const qint64 position = lettre.at(0).unicode() - 63;
            win::DeverrouilleOctets(m_principal.handle, position, position);
        }
    }
    m_principal.lettre.clear();
    m_secondaire.lettre.clear();
    fermeFichiers();
    CompteVerrouTransaction = 0;
}

// Leaves the letters alone but sets the handles to 0, so the next operation opens its file again.
void RegistreTaches::fermeFichiers()
{
    for (Contexte* c : { &m_principal, &m_secondaire }) {
        if (handleValide(c->handle)) win::FermeFichier(c->handle);
        c->handle = 0;
        c->echecSignale = false;
    }
    m_handle = 0;
}

void RegistreTaches::reinitialise()
{
    // Comes first: resetting the contexts below would lose the handles still open.
    fermeFichiers();
    m_principal = Contexte();
    m_secondaire = Contexte();
    m_dossierSecondaire.clear();
    m_secondaireCourant = false;
    IgnorePostePropre = false;
    TacheIgnoree.clear();
    CompteVerrouTransaction = 0;
    delaiGardeMs = DelaiGardeDefautMs;
    m_premierBloc = PremierBlocPrincipal;
    m_gardeRefusee = false;
    m_postesComplets = false;
}

// Reads without the guard and without opening the file: the list is empty before a first
// operation, and may show a change by another workstation half done.
QList<QString> RegistreTaches::entrees()
{
    QList<QString> liste;
    Contexte& c = courant();
    if (!handleValide(c.handle)) return liste;
    const win::HANDLE ancien = m_handle;
    // litBloc reads through m_handle, which is borrowed for the loop and then put back.
    m_handle = c.handle;
    QByteArray bloc;
    for (qint64 position = c.premierBloc; litBloc(position, bloc); position += TailleBloc)
        for (int i = 0; i < EntreesParBloc; ++i)
            if (!slotLibre(bloc, i * TailleEntree))
                liste << codepage::fromCp1252(bloc.mid(i * TailleEntree, TailleEntree));
    m_handle = ancien;
    return liste;
}

// Cuts an entry at the places where entreeComplete joined it. The company part keeps its padding,
// while the task loses it and is put in capitals.
TacheDecodee DecodeTache(const QString& entree)
{
    TacheDecodee d;
    const int l = core::programme().LongueurCodeDossier();
    d.Societe = entree.left(l);
    d.Tache = entree.mid(l, RegistreTaches::TailleCle - l).trimmed().toUpper();
    d.Lettre = entree.mid(RegistreTaches::TailleCle, 1);
    // The stand-alone answer of EntreeIndisponible carries no workstation's letter, so no name is
    // looked up for it.
    if (!d.Lettre.isEmpty() && entree != EntreeIndisponible()) d.Identifiant = LitLogUtil(d.Lettre);
    return d;
}

} // namespace company
