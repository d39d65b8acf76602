#include "exchange/importecx.h"

#include "company/clespreferences.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "entry/cumuls.h"
#include "entry/ecritures.h"
#include "exchange/formesecx.h"
#include "exchange/importecx_passe.h"
#include "exchange/moteurechange.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "print/documentxml.h"
#include "session/rensgen.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace exchange {

namespace {

    QString texteMontant(double x)
    {
        return x == 0 ? QString() : QString::number(x, 'f', 2);
    }

    // One run over the file: each element read, checked, its reference data known or created and
    // its vouchers written through the parts of importecx_passe.h.
    class Passe
    {
    public:
        Passe(bool import, ImportECX& appelant, QList<RejetECX>& rejets)
            : m_import(import)
            , m_rejets(rejets)
            , m_q(core::base().DbDossier)
            , m_preferences(import ? PreferencesECX::Lues() : PreferencesECX())
            , m_references(import, m_q, m_suivi, m_preferences)
            , m_ecriture(appelant, m_q, m_suivi, m_references, m_preferences)
            , m_appelant(appelant)
            , m_debutExercices(qdate(core::dossier().DateDebutExercices))
            , m_finExercices(qdate(core::dossier().DateFinExercices))
        {
            // A line takes its account's VAT on encashment when the company's VAT is due on
            // encashment.
            if (m_import) m_tvaEncaissement = session::etatSociete().FlEnc;
        }

        // Answers false to stop the walk; erreur() then says why when it is a failure.
        bool element(const QString& nom, int ligne, const AttributImportECX& a)
        {
            m_suivi.ligneFichier = ligne;
            if (nom == QLatin1String("INFORMATION")) {
                m_emetteur = a("EMETTEUR");
                m_codeDossier = a("CODEDOSSIER");
            } else if (nom == QLatin1String("POSTEANA")) {
                return m_references.poste(
                    a("CODE"), a("LIBELLE"), a("DIVERS").trimmed() == QLatin1String("1"));
            } else if (nom == QLatin1String("COMPTE")) {
                return m_references.compteDuPlan(a);
            } else if (nom == QLatin1String("COMPTEADRESSE")) {
                return m_references.adresseDuCompte(a);
            } else if (nom == QLatin1String("JOURNAL")) {
                return journal(a);
            } else if (nom == QLatin1String("PIECE")) {
                m_piece = LitPieceECX(a);
                m_premiere = true;
            } else if (nom == QLatin1String("LIGNE")) {
                m_derniereEcrite = false;
                const bool ok = ligneECX(a);
                m_premiere = false;
                ++m_traitees;
                if (m_traitees % 20 == 0 && m_appelant.Continuer && !m_appelant.Continuer(m_traitees)) {
                    m_suivi.erreur = QStringLiteral("L'import a été interrompu.");
                    return false;
                }
                return ok;
            } else if (nom == QLatin1String("VENTILANA")) {
                if (m_derniereEcrite) {
                    auto& v = m_voucher.lignes.last().ventilations;
                    if (v.size() >= kEnfantsMaxECX)
                        return m_suivi.echec(QStringLiteral("plus de %1 lignes analytiques pour une écriture")
                                                 .arg(kEnfantsMaxECX));
                    v.append(LitVentilationECX(a));
                    if (!CodeValideECX(v.last().poste, 8))
                        return m_suivi.echec(
                            QStringLiteral("poste analytique '%1' non valide").arg(v.last().poste));
                }
            } else if (nom == QLatin1String("ECHEANCE")) {
                if (m_derniereEcrite) {
                    auto& e = m_voucher.lignes.last().echeances;
                    if (e.size() >= kEnfantsMaxECX)
                        return m_suivi.echec(
                            QStringLiteral("plus de %1 échéances pour une écriture").arg(kEnfantsMaxECX));
                    e.append(LitEcheanceECX(a));
                }
            } else if (nom == QLatin1String("ENCAISSEMENT")) {
                if (m_derniereEcrite) m_voucher.lignes.last().encaissement = LitEncaissementECX(a);
            }
            return true;
        }

        // The last voucher is completed and written like the others.
        bool termine() { return ecritVoucher(); }

        const QString& erreur() const { return m_suivi.erreur; }
        long traitees() const { return m_traitees; }
        long importees() const { return m_ecriture.importees(); }
        long comptesCrees() const { return m_references.comptesCrees(); }
        const QString& posteDivers() const { return m_references.posteDivers(); }

    private:
        bool journal(const AttributImportECX& a)
        {
            ecritVoucher();
            if (!m_suivi.erreur.isEmpty()) return false;
            m_journal = a("CODE").trimmed().toUpper();
            m_typeJournal = a("TYPEJOURNAL").trimmed().toUpper();
            if (!CodeValideECX(m_journal, 5)) return true; // its lines are rejected
            return m_references.creeJournal(m_journal, m_typeJournal, a);
        }

        bool ligneECX(const AttributImportECX& a)
        {
            const LigneFichierECX lu = LitLigneECX(a, m_piece);
            const QDate& date = lu.date;
            auto rejet = [&](const QString& cause) {
                const QString dateAffichee
                    = date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : lu.texteDate;
                m_rejets.append({ m_journal, cause, lu.carLett, lu.reference, dateAffichee, lu.libelle,
                    texteMontant(lu.debit), texteMontant(lu.credit) });
                return true;
            };

            // Journal, date, amount.
            const JournalConnu* j = CodeValideECX(m_journal, 5) ? &m_references.journal(m_journal) : nullptr;
            const QString cause = CauseRejetLigneECX(
                m_journal, j, date, m_debutExercices, m_finExercices, lu.debit, lu.credit);
            if (!cause.isEmpty()) return rejet(cause);
            // Currency.
            const QString devise
                = m_piece.devise.isEmpty() ? core::dossier().MonnaieDossier : m_piece.devise.toUpper();
            if (!m_references.creeDevise(devise, DateECX(m_piece.date), m_piece.cours)) return false;
            // Account.
            QString compte = a("COMPTE");
            if (const QString refus = CauseRejetCompteECX(compte); !refus.isEmpty()) return rejet(refus);
            if (!m_references.creeCompte(compte, QStringLiteral("Compte à définir"))) return false;

            // Voucher: a new one at a piece's first line, once the current one balances, or at
            // another date.
            const bool nouveau = m_premiere || m_voucher.lignes.isEmpty()
                || qRound64(m_voucher.debit * 100) == qRound64(m_voucher.credit * 100)
                || date != m_voucher.date || m_voucher.journal != m_journal;
            if (nouveau) {
                if (!ecritVoucher()) return false;
                m_voucher = VoucherECX();
                m_voucher.journal = m_journal;
                m_voucher.typeJournal = m_typeJournal;
                m_voucher.date = date;
                m_voucher.devise = devise;
                m_voucher.piece = m_piece;
            }
            if (m_voucher.lignes.size() >= entry::LignesMaxParPiece - 1)
                return m_suivi.echec(QStringLiteral("trop de lignes dans une pièce"));
            m_voucher.debit += lu.debit;
            m_voucher.credit += lu.credit;
            if (!m_import) return true;

            LigneLue lue;
            entry::LigneEcriture& l = lue.l;
            entry::InitLigneEcriture(l);
            l.Journal = m_journal;
            l.Date = dateVB(date);
            l.Compte = compte;
            l.Sens = lu.debit != 0 ? 1 : -1;
            l.Montant = vb::Currency::fromDouble(lu.debit != 0 ? lu.debit : lu.credit);
            l.devMontant
                = vb::Currency::fromDouble(devise == core::dossier().MonnaieDossier ? 0 : lu.montantDevise);
            l.Reference = lu.reference.left(8);
            l.LibManu = lu.libelle.left(60);
            l.FlEch = a("ECHEANCEGEST").trimmed() == QLatin1String("1");
            l.Qte = NombreECX(a("QUANTITE"));
            l.Unite = a("UNITE").left(3);
            const CompteConnu& c = m_references.compte(compte);
            l.TxTVA = c.tva;
            l.FlEnc = m_tvaEncaissement && (c.options & (1u << server::ClsCompte::CEnc)) != 0;
            if (!lu.carLett.isEmpty() && m_references.option(compte, server::ClsCompte::CLet)) {
                const QString code = m_ecriture.codeLettrage(compte, lu.carLett);
                if (code.isEmpty())
                    return m_suivi.echec(
                        QStringLiteral("plus de code de lettrage libre pour le compte %1, ou "
                                       "trop de codes de lettrage dans le fichier")
                            .arg(compte));
                l.CarLett = code;
                l.DateLett = vb::Variant(vb::Now());
                l.TypeLett = QStringLiteral("I");
            }
            m_voucher.lignes.append(lue);
            m_derniereEcrite = true;
            return true;
        }

        // Completes and writes the voucher under way (import run).
        bool ecritVoucher()
        {
            VoucherECX v = std::move(m_voucher);
            m_voucher = VoucherECX();
            m_derniereEcrite = false;
            if (!m_import || v.lignes.isEmpty()) return m_suivi.erreur.isEmpty();
            return m_ecriture.ecrit(std::move(v), m_emetteur, m_codeDossier);
        }

        bool m_import;
        QList<RejetECX>& m_rejets;
        Requetes m_q;
        SuiviECX m_suivi;
        PreferencesECX m_preferences;
        ReferencesECX m_references;
        EcritureECX m_ecriture;
        ImportECX& m_appelant;
        QDate m_debutExercices, m_finExercices; // the open fiscal years, read once
        QString m_emetteur, m_codeDossier, m_journal, m_typeJournal;
        bool m_tvaEncaissement = false; // the company's VAT is due on encashment
        PieceLue m_piece;
        bool m_premiere = false, m_derniereEcrite = false;
        VoucherECX m_voucher;
        long m_traitees = 0;
    };

} // namespace

bool ImportECX::Compte(const QString& fichier, QString* raison)
{
    m_pieces = m_lignes = 0;
    QString r;
    const bool ok = LitElementsECX(
        fichier,
        [this](const QString& nom, int, const AttributImportECX&) {
            if (nom == QLatin1String("PIECE"))
                ++m_pieces;
            else if (nom == QLatin1String("LIGNE"))
                ++m_lignes;
            return true;
        },
        r);
    if (raison) *raison = r;
    return ok;
}

bool ImportECX::Verifie(const QString& fichier, QString* raison)
{
    return passe(fichier, false, raison);
}

namespace {

    bool ecritCumuls(entry::CumulsDifferes& cumuls, const QString& fichier, QString* raison)
    {
        bool ok = false;
        try {
            ok = cumuls.ecrit();
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok && raison)
            *raison = QStringLiteral("Fichier %1 : les totaux des comptes et des journaux n'ont pas pu être "
                                     "écrits ; rien n'a été importé.")
                          .arg(fichier);
        return ok;
    }

} // namespace

bool ImportECX::Importe(const QString& fichier, QString* raison)
{
    company::TransactionPoste t;
    if (!t.debutee()) {
        if (raison)
            *raison
                = QStringLiteral("L'import n'a pas pu commencer : la base est occupée par un autre poste.");
        return false;
    }
    // The journal and account totals of the whole run, written once at its end inside the same
    // transaction: other workstations see the vouchers and their totals together or not at all.
    entry::CumulsDifferes cumuls;
    if (!passe(fichier, true, raison) || !ecritCumuls(cumuls, fichier, raison)) {
        t.annule();
        m_importees = 0;
        m_comptesCrees = 0;
        return false;
    }
    if (!t.valide(true)) {
        if (raison) *raison = QStringLiteral("L'import n'a pas pu être enregistré : rien n'a été écrit.");
        m_importees = 0;
        m_comptesCrees = 0;
        return false;
    }
    // The preferences lie outside the transaction: the default post is named once the posts
    // are in.
    if (!m_posteDivers.isEmpty()) company::PutPref(company::prefs::PosteAnalytiqueDefaut, m_posteDivers);
    return true;
}

bool ImportECX::passe(const QString& fichier, bool import, QString* raison)
{
    m_rejets.clear();
    m_traitees = m_importees = m_comptesCrees = 0;
    m_passeImport = import;
    if (Continuer && !Continuer(0)) {
        if (raison) *raison = QStringLiteral("L'import a été interrompu.");
        return false;
    }
    Passe p(import, *this, m_rejets);
    QString r;
    bool ok = false;
    try {
        ok = LitElementsECX(
            fichier,
            [&p](const QString& nom, int ligne, const AttributImportECX& a) {
                return p.element(nom, ligne, a);
            },
            r);
        if (ok && p.erreur().isEmpty()) p.termine();
    } catch (const std::exception& e) {
        r = QStringLiteral("Fichier %1 : %2").arg(fichier, QString::fromUtf8(e.what()));
        ok = false;
    } catch (...) {
        r = QStringLiteral("Fichier %1 : erreur inattendue.").arg(fichier);
        ok = false;
    }
    if (ok && !p.erreur().isEmpty()) {
        ok = false;
        r = p.erreur().startsWith(QLatin1String("ligne"))
            ? QStringLiteral("Fichier %1, %2.").arg(fichier, p.erreur())
            : p.erreur();
    }
    m_traitees = p.traitees();
    m_importees = p.importees();
    m_comptesCrees = p.comptesCrees();
    m_posteDivers = p.posteDivers();
    if (raison) *raison = r;
    return ok;
}

QString IdentifieFichierECX(const QString& chemin, const QString& dossierGreffons, QString* greffon)
{
    if (greffon) greffon->clear();
    if (chemin.isEmpty()) return {};
    if (!QFileInfo(chemin).isFile()) return QStringLiteral("Fichier non trouvé");
    MoteurEchange& m = moteur();
    if (m.IsFileImportByEcx(chemin)) return QStringLiteral("Format ECX");
    if (dossierGreffons.isEmpty()) return QStringLiteral("Fichier non reconnu");
    const QDir dossier(dossierGreffons);
    for (const QString& nom : dossier.entryList({ QStringLiteral("qor*.so") }, QDir::Files, QDir::Name)) {
        const QString g = dossier.filePath(nom);
        if (!m.IsFileImportBy(g, chemin)) continue;
        const QString libelle = m.GetNomLongImp(g).section(QChar(0), 0, 0).trimmed();
        if (libelle.isEmpty()) return QStringLiteral("Fichier non reconnu");
        if (greffon) *greffon = g;
        return libelle;
    }
    return QStringLiteral("Fichier non reconnu");
}

QString TexteTypeFichier(const QString& libelle)
{
    if (libelle == QStringLiteral("Fichier non trouvé"))
        return QStringLiteral(
            "Ce fichier n'a pas été trouvé, vérifiez qu'il est bien présent à l'endroit spécifié.");
    if (libelle == QLatin1String("Fichier non reconnu"))
        return QStringLiteral("Ce fichier n'a pas été reconnu, vous ne pouvez pas l'intégrer par ce module.");
    return QStringLiteral("Ce fichier a été reconnu comme étant de format : ") + libelle;
}

bool ImportECX::Importer(const QString& chemin, bool verification)
{
    m_raison.clear();
    m_typeFichier.clear();
    m_pieces = m_lignes = m_traitees = m_importees = m_comptesCrees = 0;
    m_rejets.clear();
    const QString source = QFileInfo(chemin).absoluteFilePath();
    if (!QFileInfo(source).isFile()) {
        m_raison = QStringLiteral("Ce fichier n'a pas été trouvé !");
        return false;
    }
    // The run's own folder: the converted file and the report, never beside the source.
    QTemporaryDir prive;
    if (!prive.isValid()) {
        m_raison = QStringLiteral("Impossible de créer le dossier temporaire de l'import.");
        return false;
    }
    const QString fichier = fichierLisible(source, prive.path());
    if (fichier.isEmpty()) return false;
    if (!Compte(fichier, &m_raison)) return false;
    if (verification) {
        if (!Verifie(fichier, &m_raison)) return false;
        if (!m_rejets.isEmpty()) {
            const QString rapport = prive.filePath(QStringLiteral("rejets.xml"));
            if (!EcritRapportRejets(m_rejets, rapport)) {
                m_raison = QStringLiteral("Impossible d'écrire le rapport des rejets %1.").arg(rapport);
                return false;
            }
            if (MontreRejets) MontreRejets(rapport);
            const int r = core::MsgBoite(
                QStringLiteral(
                    "?#Les écritures rejetées ne seront pas intégrées.@Voulez-vous lancer l'intégration ?"),
                QStringLiteral("Import d'écritures"), QStringLiteral("&Oui;&Non"));
            if (r != 1) return false;
        }
    }
    return Importe(fichier, &m_raison);
}

QString ImportECX::fichierLisible(const QString& source, const QString& prive)
{
    QString greffon;
    const QString libelle = IdentifieFichierECX(source, DossierGreffons, &greffon);
    m_typeFichier = TexteTypeFichier(libelle);
    if (libelle == QLatin1String("Fichier non reconnu") || libelle == QStringLiteral("Fichier non trouvé")) {
        m_raison = m_typeFichier;
        return {};
    }
    if (greffon.isEmpty()) return source;
    const QString fichier
        = QDir(prive).filePath(QStringLiteral("ecxtmp%1.ecx").arg(core::programme().NumPoste));
    if (!moteur().ConvertFile2Ecx(greffon, source, fichier) || !QFileInfo(fichier).isFile()) {
        m_raison = QStringLiteral("Le fichier %1 n'a pas pu être converti au format ECX.").arg(source);
        const QString raison = moteur().ErreurConversion();
        if (!raison.isEmpty()) m_raison += u'\n' + raison;
        return {};
    }
    return fichier;
}

bool ImportECX::GetInfosECX(const QString& chemin, const QString& cible)
{
    m_raison.clear();
    m_pieces = m_lignes = 0;
    if (chemin.isEmpty()) return false;
    const QString source = QFileInfo(chemin).absoluteFilePath();
    if (!QFileInfo(source).isFile()) {
        m_raison = QStringLiteral("Ce fichier n'a pas été trouvé !");
        core::MsgBoite(m_raison);
        return false;
    }
    QTemporaryDir prive;
    if (!prive.isValid()) {
        m_raison = QStringLiteral("Impossible de créer le dossier temporaire de l'import.");
        return false;
    }
    const QString fichier = fichierLisible(source, prive.path());
    if (fichier.isEmpty() || !Compte(fichier, &m_raison)) return false;
    const QList<QList<vb::Variant>> lignes {
        { QStringLiteral("Informations"), QStringLiteral("Valeurs") },
        { QStringLiteral("Fichier"), chemin },
        { QStringLiteral("Taille du fichier"), QStringLiteral("%1 ko").arg(QFileInfo(source).size() / 1024) },
        { QStringLiteral("Nombre de pièces"), QStringLiteral("%1 pièces comptables").arg(m_pieces) },
        { QStringLiteral("Nombre de lignes"), QStringLiteral("%1 écritures comptables").arg(m_lignes) },
    };
    try {
        print::DocumentXMLTableau(lignes, true).Save(cible);
    } catch (const vb::Erreur& e) {
        m_raison = QStringLiteral("Le rapport %1 n'a pas pu être écrit : %2").arg(cible, e.description());
        return false;
    }
    return true;
}

QString ImportECX::Statut() const
{
    return QStringLiteral("Import terminé : %1 écritures traitées, %2 rejets.")
        .arg(m_traitees)
        .arg(m_rejets.size());
}

bool EcritRapportRejets(const QList<RejetECX>& rejets, const QString& fichier)
{
    QString x = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<RAPPORT><ENTETE><TITRE>Rapport "
        "d'intégration : Ecritures rejetées</TITRE></ENTETE>");
    bool ouvert = false;
    QString precedent;
    bool premier = true;
    for (const RejetECX& r : rejets) {
        if (r.Cause.isEmpty()) continue;
        if (premier || r.Journal != precedent) {
            if (ouvert) x += QStringLiteral("</JOURNAL>");
            x += QStringLiteral("<JOURNAL><CODE>%1</CODE>").arg(EchappeXML(r.Journal));
            ouvert = true;
        }
        premier = false;
        precedent = r.Journal;
        x += QStringLiteral("<ECRITURE>");
        const std::pair<const char*, const QString*> elements[]
            = { { "Cause", &r.Cause }, { "Référence", &r.Reference }, { "Date", &r.Date },
                  { "Libellé", &r.Libelle }, { "Débit", &r.Debit }, { "Crédit", &r.Credit } };
        for (const auto& [id, valeur] : elements)
            x += QStringLiteral("<ELEMENT><ID>%1</ID><VALEUR>%2</VALEUR></ELEMENT>")
                     .arg(QString::fromUtf8(id), EchappeXML(*valeur));
        x += QStringLiteral("</ECRITURE>");
    }
    if (!ouvert) x += QStringLiteral("<JOURNAL><CODE>Aucun rejet</CODE>");
    x += QStringLiteral("</JOURNAL></RAPPORT>\r\n");
    QSaveFile f(fichier);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(codepage::toCp1252(x));
    return f.commit();
}

} // namespace exchange
