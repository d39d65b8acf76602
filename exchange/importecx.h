#pragma once
// The ECX import of the program (`ModImportECX`): the entries of an ECX file brought into the open
// company, in three runs over the streamed file.
//
//   - the counting run counts the pieces and lines;
//   - the check run collects the lines that would be rejected, with their cause, and writes
//     nothing at all (a journal or analytic post the file declares and the company lacks is noted
//     as to be created, not created);
//   - the import run writes everything (vouchers, lines, analytic rows, VAT-on-encashment rows,
//     accounts, journals, posts, currencies, lettering codes) in one workstation-wide transaction:
//     a failure or a stop rolls it all back, and the run says so.
//
// The file comes from outside: it is read element by element (memory flat whatever its size),
// sizes are bounded (file 2 GB, an attribute 64 KB, the ECX tree's depth: an element out of its
// place is an error), every error names the file and the element's line and stops the run, and
// values from the file never build SQL (lookups by parameter, codes checked before use).

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <functional>

namespace exchange {

// One rejected line (all texts); the lettering code is kept but not reported.
struct RejetECX
{
    QString Journal, Cause, CarLettrage, Reference, Date, Libelle, Debit, Credit;
};

// The bounds of a file read.
inline constexpr qint64 kTailleMaxECX = 2LL * 1024 * 1024 * 1024;
inline constexpr int kAttributMaxECX = 64 * 1024;

// Walks the file's elements in document order with their line, checking each against its place in
// the ECX tree and the bounds above. False with the reason ("Fichier <f>, ligne <n> : ...") at the
// first fault; `element` answering false stops the walk (true is then returned).
using AttributImportECX = std::function<QString(const char* nom)>;
bool LitElementsECX(const QString& chemin,
    const std::function<bool(const QString& element, int ligne, const AttributImportECX& attribut)>& element,
    QString& raison);

// What the file is: "Format ECX"; the long name of the first converter plug-in of the engine's
// folder `dossierGreffons` ("qor*.so", in name order) that recognises it, its path in `greffon`;
// "Fichier non trouvé"; "Fichier non reconnu"; "" for an empty path. An ECX file is never handed
// to a plug-in.
QString IdentifieFichierECX(
    const QString& chemin, const QString& dossierGreffons, QString* greffon = nullptr);
// The sentence shown for that answer.
QString TexteTypeFichier(const QString& libelle);

class ImportECX
{
public:
    // The engine's folder, where the converter plug-ins are sought.
    QString DossierGreffons;
    // Shows the rejects report of a check run and returns once the user closed it.
    std::function<void(const QString& rapport)> MontreRejets;

    // One file, as the wizard and the automatic recovery import it: recognised (a file of another
    // program converted by its plug-in into a private temporary folder, a file not recognised
    // refused), counted, checked when asked (the rejects shown, then "?#Les écritures rejetées ne
    // seront pas intégrées.@Voulez-vous lancer l'intégration ?"; any answer but "&Oui" imports
    // nothing), then imported whole or not at all. True only when the import run wrote and
    // committed; Raison() then empty, else why. The temporary files are removed.
    bool Importer(const QString& chemin, bool verification);
    // The recognised format's sentence, and the reason of the last failure ("" after a success or
    // a refusal of the user).
    const QString& TypeFichier() const { return m_typeFichier; }
    const QString& Raison() const { return m_raison; }

    // What the caller hands: the stamp of the run (SessionCreation), the "transfer" origin.
    QString Session;
    bool Transfert = false;
    // Called with 0 as the check or import run starts, then every 20 lines processed with their
    // number; false stops the run.
    std::function<bool(long traitees)> Continuer;

    // The counting run. False with the reason when the file cannot be read whole.
    bool Compte(const QString& fichier, QString* raison = nullptr);
    // The check run: the rejects, nothing written. False with the reason when the file failed or
    // the run was stopped.
    bool Verifie(const QString& fichier, QString* raison = nullptr);
    // The import run, in one transaction: true only when everything was written and committed;
    // otherwise nothing stays and the reason says why. Once committed, a post the file marks
    // DIVERS and the run created becomes the company's default post (ANAP) when it has none.
    bool Importe(const QString& fichier, QString* raison = nullptr);

    // The information report of a file (recognised, converted like Importer, counted) written to
    // `cible` as a recordset XML document of two columns, "Informations" and "Valeurs": the file,
    // its size, its pieces and its lines. An empty path does nothing; a missing file shows "Ce
    // fichier n'a pas été trouvé !" and writes nothing. False with Raison() when nothing was
    // written.
    bool GetInfosECX(const QString& chemin, const QString& cible);

    // Whether the run under way (or the last one) is the import run rather than the check run.
    bool PasseImport() const { return m_passeImport; }

    long NbPieces() const { return m_pieces; }
    long NbLignes() const { return m_lignes; }
    long NbLignesTraitees() const { return m_traitees; }
    long NbLignesImportees() const { return m_importees; }
    long NbComptesCrees() const { return m_comptesCrees; }
    long NbRejets() const { return m_rejets.size(); }
    const QList<RejetECX>& Rejets() const { return m_rejets; }
    // "Import terminé : <n> écritures traitées, <r> rejets."
    QString Statut() const;

private:
    bool passe(const QString& fichier, bool import, QString* raison);

    // The file to read: the source, or its conversion by a plug-in into `prive`; "" when refused.
    QString fichierLisible(const QString& source, const QString& prive);

    QString m_typeFichier, m_raison;
    bool m_passeImport = false;
    QString m_posteDivers; // the default post the last import run created
    long m_pieces = 0, m_lignes = 0, m_traitees = 0, m_importees = 0, m_comptesCrees = 0;
    QList<RejetECX> m_rejets;
};

// The rejects report (root RAPPORT, its header, one JOURNAL per run of rejects of one journal,
// "Aucun rejet" without any), written in Windows-1252. False when it cannot be written.
bool EcritRapportRejets(const QList<RejetECX>& rejets, const QString& fichier);

} // namespace exchange
