/*
 * Looks up the VAT declaration reference on voucher headers in EcrEnt and turns a non-blank one
 * into a refusal message, an empty string meaning no objection. The check of one voucher goes
 * through DeclarationDePiece, while the check of a set lets the query pick the first declared
 * voucher. Both build their text with messageDeclaree.
 */
#include "server/piecedeclaree.h"

#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

namespace server {

namespace {

    QString messageDeclaree(long piece, const QString& declaration)
    {
        return QStringLiteral("!#La pièce ") + QString::number(piece)
            + QStringLiteral(" a été déclarée en TVA (Déclaration ") + declaration
            + QStringLiteral(").@Ses écritures ne peuvent plus être ajoutées, supprimées, ni changées de compte, "
                             "de montant, de sens ou de date.");
    }

    QString texteSansBlancsAutour(const vb::Variant& v)
    {
        // A field holding only blanks trims to "" and so counts as undeclared, just like Null.
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed();
    }

} // namespace

QString DeclarationDePiece(long piece)
{
    if (piece <= 0) return {};
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT DeclarationTVA FROM EcrEnt WHERE Piece = ") + QString::number(piece),
        dao::dbOpenSnapshot);
    const QString declaration
        = rs.Eof() ? QString() : texteSansBlancsAutour(rs(QStringLiteral("DeclarationTVA")).Value());
    rs.Close();
    return declaration;
}

QString RefusPieceDeclaree(long piece)
{
    const QString declaration = DeclarationDePiece(piece);
    return declaration.isEmpty() ? QString() : messageDeclaree(piece, declaration);
}

QString RefusPiecesDeclarees(const QString& requetePieces)
{
    // Nz and Trim apply the same blank rule in SQL. If 12 and 15 are declared among 10, 12 and 15,
    // TOP 1 ordered by Piece reports 12.
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT TOP 1 Piece, DeclarationTVA FROM EcrEnt WHERE Trim(Nz(DeclarationTVA, '')) <> '' AND Piece IN (")
            + requetePieces + QStringLiteral(") ORDER BY Piece"),
        dao::dbOpenSnapshot);
    QString refus;
    if (!rs.Eof())
        refus = messageDeclaree(vb::CLng(rs(QStringLiteral("Piece")).Value()),
            texteSansBlancsAutour(rs(QStringLiteral("DeclarationTVA")).Value()));
    rs.Close();
    return refus;
}

} // namespace server
