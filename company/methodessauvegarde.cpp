/*
 * Stores the backup methods as numbered sections of the program's ini file, and the command texts
 * of each workstation in a second ini file with the same section layout. A method is known by its
 * name, while its number can change, because a deletion moves the later sections down by one.
 * Reading a method therefore checks number and name together, and the workstation's commands are
 * looked up by name when the numbers no longer agree. Saving and deleting change the program's
 * file first and the workstation's file after it. The weekly plan, kept in a table of the company
 * database, refers to the methods by name.
 */
#include "company/methodessauvegarde.h"

#include "company/sauvegarde.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"
#include "platform/vb/erreur.h"
#include "platform/win/machine.h"

namespace company {

namespace {

    // EnregistreMethode cuts names to this length, and EcritPlanning cuts to 30 too, so a stored
    // name fits in the plan unchanged and JourInvalide can compare the two. Change both together.
    constexpr int TailleNom = 30;
    constexpr int DerniereSection = NombreMethodes - 1;
    const QString kNom = QStringLiteral("Nom");
    const QString kStandard = QStringLiteral("Standard");
    const QString kSauvegarde = QStringLiteral("Sauvegarde");
    const QString kRestauration = QStringLiteral("Restauration");
    // Every key a method's section holds, moved together when a method is deleted.
    const QStringList kCles { kNom, kStandard, kSauvegarde, kRestauration,
        QStringLiteral("SauvegardeSecurite"), QStringLiteral("Mode sécurisé"), CleArchivesDatees };

    // An ini value holds one line, so line breaks are stored as "<>" and LireMethode turns them
    // back. The pair "\r\n" must be replaced first: otherwise "a\r\nb" would become "a<><>b" and
    // come back with an empty line.
    QString surUneLigne(QString texte)
    {
        texte.replace(QStringLiteral("\r\n"), QStringLiteral("<>"));
        texte.replace(QLatin1Char('\n'), QStringLiteral("<>"));
        texte.replace(QLatin1Char('\r'), QStringLiteral("<>"));
        return texte;
    }

    QString litPoste(int n, const QString& cle)
    {
        QString valeur;
        const qint32 lu
            = core::LitProfil(SectionMethode(n), cle, QString(), valeur, 4096, FichierMethodesPoste());
        // Keeps just the characters that the read call reports, whatever the length of the buffer
        // it leaves.
        return valeur.left(lu);
    }

    // Section k takes what section k + 1 holds (the last one is emptied); only the keys that change
    // are written, so that no empty key is added to a section that has none.
    void descend(win::ChangementProfil& profil, int k, const QStringList& cles)
    {
        for (const QString& cle : cles) {
            const QString actuelle = profil.lit(SectionMethode(k), cle);
            const QString suivante = k < DerniereSection ? profil.lit(SectionMethode(k + 1), cle) : QString();
            if (actuelle != suivante) profil.ecrit(SectionMethode(k), cle, suivante);
        }
    }

} // namespace

// Example: "A" moves from section 3 to 2 when another workstation deletes a method, while here
// section 3 still holds "A" and section 2 "B". Asked for (2, "A"), the function sees "B", searches
// and reads section 3. If no section bears the name, the result is empty.
QString CommandesPoste(int n, const QString& nom, const QString& cle)
{
    // The section of that number, unless it names another method (the methods have moved since):
    // then the section that bears the name.
    const QString nomPoste = litPoste(n, kNom);
    if (nomPoste.isEmpty() || nomPoste == nom) return litPoste(n, cle);
    for (int k = 0; k < NombreMethodes; ++k)
        if (k != n && litPoste(k, kNom) == nom) return litPoste(k, cle);
    return QString();
}

// Drops one final backslash: "D:\SAVE\" becomes "D:\SAVE" and "D:\" becomes "D:".
QString CheminMethode(const QString& chemin)
{
    QString c = chemin.trimmed();
    if (c.endsWith(QLatin1Char('\\'))) c.chop(1);
    return c;
}

// Returns the first refusal, with the field it concerns, or nullopt when the input can be saved.
// The path is required only for a method without commands, but one that is given is checked in
// both cases.
std::optional<RefusMethode> VerifieMethode(const SaisieMethode& s)
{
    if (s.nom.trimmed().isEmpty()) return RefusMethode { QStringLiteral("Le nom doit être renseigné"), ChampMethode::Nom };
    const QString chemin = s.chemin.trimmed();
    if (!s.commandes && chemin.isEmpty())
        return RefusMethode { QStringLiteral("Le chemin doit être renseigné"), ChampMethode::Chemin };
    if (!chemin.isEmpty()) {
        // The path must start with a drive: "C" is too short, "1:\X" starts with a digit and
        // "\\X\Y" has no colon in second place. The length is tested before at(1), which needs two
        // characters.
        if (chemin.front().isDigit() || chemin.size() < 2 || chemin.at(1) != QLatin1Char(':'))
            return RefusMethode { QStringLiteral("L'unité saisie n'est pas valide : ") + chemin.left(2)
                    + QStringLiteral(" ."),
                ChampMethode::Chemin };
        // Both sides lose their final backslash and case is ignored, so another spelling of the
        // data folder is recognised too.
        const QString donnees = core::SansAntislash(core::programme().RepDonnees);
        if (core::SansAntislash(chemin).compare(donnees, Qt::CaseInsensitive) == 0)
            return RefusMethode {
                QStringLiteral("Vous ne pouvez pas sauvegarder dans le repertoire de l'application ."),
                ChampMethode::Chemin
            };
    }
    if (s.commandes) {
        if (s.sauvegarde.trimmed().isEmpty())
            return RefusMethode { QStringLiteral("Les commandes de sauvegarde doivent être renseignées"),
                ChampMethode::Sauvegarde };
        if (s.restauration.trimmed().isEmpty())
            return RefusMethode { QStringLiteral("Les commandes de restauration doivent être renseignées"),
                ChampMethode::Restauration };
    }
    return std::nullopt;
}

// The number alone is not enough: after a deletion it may point to another method. If the name
// there is not exactly `nom`, nothing is returned and the caller has to refresh its list.
std::optional<SaisieMethode> LireMethode(int n, const QString& nom)
{
    if (n < 0 || n >= NombreMethodes) return std::nullopt;
    const QString stocke = core::LitIni(SectionMethode(n), kNom);
    if (stocke.isEmpty() || stocke != nom) return std::nullopt;
    SaisieMethode s;
    s.nom = stocke;
    const QString standard = core::LitIni(SectionMethode(n), kStandard);
    // The Standard key holds the kind: "0" for commands, "1" for a path, "1 (+)" for a path with
    // compression, hence the search for '+' below. Commands come from the workstation's file, the
    // path from the program's.
    s.commandes = standard == QLatin1String("0");
    if (s.commandes) {
        s.sauvegarde = CommandesPoste(n, stocke, kSauvegarde).replace(QStringLiteral("<>"), QStringLiteral("\n"));
        s.restauration
            = CommandesPoste(n, stocke, kRestauration).replace(QStringLiteral("<>"), QStringLiteral("\n"));
    } else {
        s.chemin = core::LitIni(SectionMethode(n), kSauvegarde);
        s.compression = standard.contains(QLatin1Char('+'));
    }
    return s;
}

// Lists the names in section order, limited to the first `fin` sections. Empty sections are left
// out, so a position in the list is a section number only while there is no gap before it.
QStringList NomsMethodes(int fin)
{
    QStringList noms;
    for (int n = 0; n < std::min(fin, NombreMethodes); ++n) {
        const QString nom = core::LitIni(SectionMethode(n), kNom);
        if (!nom.isEmpty()) noms.append(nom);
    }
    return noms;
}

// Tells that the method just saved took the last section.
bool ResultatEnregistrement::dernier() const
{
    return resultat == Enregistrement::Enregistree && section == DerniereSection;
}

// Goes through the sections twice: first without the lock, to ask about overwriting, then under
// it, to choose the section and write. `ecraser` is called only when `modifie` is true and the
// name exists, so it must be callable then. An existing name without `modifie`, or a refused
// question, gives Inchangee.
ResultatEnregistrement EnregistreMethode(
    const SaisieMethode& saisie, bool modifie, const std::function<bool()>& ecraser)
{
    const QString nom = saisie.nom.trimmed().left(TailleNom);
    bool ecrasementAccepte = false;
    for (int n = 0; n < NombreMethodes; ++n) {
        const QString existant = core::LitIni(SectionMethode(n), kNom);
        // Deletion closes the gaps, so the first empty section ends the list.
        if (existant.isEmpty()) break;
        if (existant != nom) continue;
        if (!modifie || !ecraser()) return { Enregistrement::Inchangee, n };
        ecrasementAccepte = true;
        break;
    }

    QString standard = QStringLiteral("0");
    QString dossier;
    if (!saisie.commandes) {
        standard = saisie.compression ? QStringLiteral("1 (+)") : QStringLiteral("1");
        dossier = CheminMethode(saisie.chemin);
    }
    // Complet is the answer if the locked step finds neither the name nor a free section; its
    // other exits replace it.
    ResultatEnregistrement r { Enregistrement::Complet, -1 };
    // The section is chosen again under the file's lock: another workstation may have taken the
    // free one, or stored that name, since the question.
    const bool ecrit = core::ChangeProfilIni(core::programme().FichierIni, [&](win::ChangementProfil& profil) {
        int cible = -1;
        for (int n = 0; n < NombreMethodes && cible < 0; ++n) {
            const QString existant = profil.lit(SectionMethode(n), kNom);
            if (existant == nom) {
                // The name has appeared since the first pass, so nobody agreed to overwrite it:
                // returning false leaves the file as it is.
                if (!ecrasementAccepte) {
                    r = { Enregistrement::Inchangee, n };
                    return false;
                }
                cible = n;
            }
        }
        // Free sections are looked at only after the whole search by name; otherwise a gap before
        // the existing method would lead to two sections with one name.
        for (int n = 0; n < NombreMethodes && cible < 0; ++n)
            if (profil.lit(SectionMethode(n), kNom).isEmpty()) cible = n;
        if (cible < 0) return false;
        profil.ecrit(SectionMethode(cible), kNom, nom);
        profil.ecrit(SectionMethode(cible), kStandard, standard);
        // For a method with commands `dossier` is still empty, so these two keys hold no path; the
        // commands go to the workstation's file below.
        profil.ecrit(SectionMethode(cible), kSauvegarde, dossier);
        profil.ecrit(SectionMethode(cible), kRestauration, dossier);
        r = { Enregistrement::Enregistree, cible };
        return true;
    });
    // The lambda sets Enregistree before the file itself is written. If the change then fails,
    // that result no longer holds and becomes Impossible.
    if (!ecrit && r.resultat == Enregistrement::Enregistree) return { Enregistrement::Impossible, -1 };
    if (r.resultat != Enregistrement::Enregistree) return r;

    // This workstation's commands, in the same section, with the name they belong to. Another
    // method whose commands this workstation keeps there moves to a free section.
    const int cible = r.section;
    core::ChangeProfilIni(FichierMethodesPoste(), [&](win::ChangementProfil& profil) {
        const QString occupant = profil.lit(SectionMethode(cible), kNom);
        if (!occupant.isEmpty() && occupant != nom) {
            for (int k = 0; k < NombreMethodes; ++k) {
                if (k == cible || !profil.lit(SectionMethode(k), kNom).isEmpty()) continue;
                for (const QString& cle : { kNom, kSauvegarde, kRestauration })
                    profil.ecrit(SectionMethode(k), cle, profil.lit(SectionMethode(cible), cle));
                break;
            }
        }
        // A path method keeps no commands here, so the whole section is cleared, after another
        // method's commands found there have been copied out.
        if (!saisie.commandes) {
            profil.ecrit(SectionMethode(cible), std::nullopt, std::nullopt);
            return true;
        }
        profil.ecrit(SectionMethode(cible), kNom, nom);
        profil.ecrit(SectionMethode(cible), kSauvegarde, surUneLigne(saisie.sauvegarde));
        profil.ecrit(SectionMethode(cible), kRestauration, surUneLigne(saisie.restauration));
        return true;
    });
    return r;
}

// Returns false for an empty or unknown name, leaving both files alone. The name is compared
// exactly once trimmed.
bool SupprimeMethode(const QString& nomSaisi)
{
    const QString nom = nomSaisi.trimmed();
    if (nom.isEmpty()) return false;
    bool trouve = false;
    core::ChangeProfilIni(core::programme().FichierIni, [&](win::ChangementProfil& profil) {
        int n = 0;
        while (n < NombreMethodes && profil.lit(SectionMethode(n), kNom) != nom)
            ++n;
        if (n == NombreMethodes) return false;
        trouve = true;
        // Goes upwards, so that each section is read before it is itself overwritten. With A, B, C
        // in sections 0 to 2, deleting B puts C in section 1, then empties section 2.
        for (int k = n; k < NombreMethodes; ++k)
            descend(profil, k, kCles);
        return true;
    });
    if (!trouve) return false;
    // This workstation's commands follow their methods.
    core::ChangeProfilIni(FichierMethodesPoste(), [&](win::ChangementProfil& profil) {
        // The search starts again because the method may have another number in this file. Not
        // finding it is normal, for instance for a path method, and does not change the result.
        int n = 0;
        while (n < NombreMethodes && profil.lit(SectionMethode(n), kNom) != nom)
            ++n;
        if (n == NombreMethodes) return false;
        for (int k = n; k < NombreMethodes; ++k)
            descend(profil, k, { kNom, kSauvegarde, kRestauration });
        return true;
    });
    return true;
}

// ---------------------------------------------------------------- weekly plan

QStringList LitPlanning()
{
    QStringList jours(kJoursSauvegarde.size());
    dao::Database& db = core::base().DbDossier;
    if (db.isNothing()) return jours;
    // Comes before the table is opened, so that a company without it can be read as well.
    CreeTableSauvegarde();
    dao::Recordset rs = core::OuvreRecordsetTable(db, QStringLiteral("SauveGarde"));
    if (!rs.Eof())
        for (qsizetype i = 0; i < kJoursSauvegarde.size(); ++i)
            jours[i] = vb::CStr(core::ValeurChamp(rs, kJoursSauvegarde[i]));
    rs.Close();
    return jours;
}

void EcritPlanning(const QStringList& jours)
{
    dao::Database& db = core::base().DbDossier;
    if (db.isNothing()) return;
    CreeTableSauvegarde();
    // The row the week makes keeps the default method the company had without it.
    const int defaut = LitReglageSauvegarde().defaut;
    dao::Recordset rs = core::OuvreRecordsetTable(db, QStringLiteral("SauveGarde"));
    // The plan is a single row: the first is edited if there is one, and otherwise it is created.
    if (rs.Eof()) {
        rs.AddNew();
        rs(QStringLiteral("Defaut")).setValue(static_cast<short>(defaut));
    } else {
        rs.Edit();
    }
    // value(i) gives an empty text past the end of the list, so a short `jours` clears the
    // remaining days.
    for (qsizetype i = 0; i < kJoursSauvegarde.size(); ++i)
        rs(kJoursSauvegarde[i]).setValue(jours.value(i).left(30));
    core::MajEnregistrement(rs);
    rs.Close();
}

// Returns the position of the first day whose method is unknown, or -1. An empty day is valid.
// Only methods in the first MethodesPlanifiables sections count. With "A" as the one known name,
// {"A", "", "X"} gives 2, and so does {"A", "", "a"}, as case matters.
int JourInvalide(const QStringList& jours)
{
    const QStringList noms = NomsMethodes(MethodesPlanifiables);
    for (qsizetype i = 0; i < jours.size(); ++i)
        if (!jours[i].isEmpty() && !noms.contains(jours[i], Qt::CaseSensitive)) return static_cast<int>(i);
    return -1;
}

} // namespace company
