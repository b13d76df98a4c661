/*
 * Builds the SELECT statement for each export kind from the operator's criteria. ArmarSeleccion
 * starts from a base text, usually left open with a trailing WHERE or AND; the helpers add a
 * clause for each criterion that is set, and cortarPalabrasFinales removes the word left hanging.
 * Text and bound values grow together in agregar, so the nth value belongs to the nth placeholder
 * whatever the order of the clauses. The column names returned are those that the writers look up.
 */
#include "export/afiliacion/SeleccionExportacion.h"

namespace norvane::afiliacion {

SentenciaExportacion &SentenciaExportacion::agregar(const QString &clausula, const QVariantList &valores)
{
    m_texto += clausula;
    m_valores += valores;
    return *this;
}

void SentenciaExportacion::cortarPalabrasFinales()
{
    // For kind 70 with only a municipality, "WHERE Cod_Municipio=? AND" loses its AND and the
    // condition stays. With no criteria the text ends in "WHERE", and cutting it leaves a select
    // over the whole table. The match is on capitals, so new clauses must end in "AND", not "And".
    if (m_texto.endsWith(QLatin1String("AND")))
        m_texto.chop(3);
    if (m_texto.endsWith(QLatin1String("WHERE")))
        m_texto.chop(5);
}

namespace {

// The criteria clauses, each appended only when its list stands on a real item.
void municipio(SentenciaExportacion &s, const CriteriosExportacion &c, const char *columna)
{
    if (c.municipioElegido())
        s.agregar(QStringLiteral(" ") + QLatin1String(columna) + QStringLiteral("=? AND"), {c.codigoMunicipio()});
}

void ars(SentenciaExportacion &s, const CriteriosExportacion &c)
{
    if (c.arsElegida())
        s.agregar(QStringLiteral(" Cod_ARS=? AND"), {c.codARS});
}

// Unlike the two helpers above, this clause ends without AND, so it must be the last one added.
// resto is extra condition text that goes in only when a contract is chosen.
void contrato(SentenciaExportacion &s, const CriteriosExportacion &c, const char *columna = "Num_Contrato",
              const char *resto = "")
{
    if (c.contratoElegido())
        s.agregar(QStringLiteral(" ") + QLatin1String(columna) + QStringLiteral("=?") + QLatin1String(resto),
                  {c.textoContrato});
}

} // namespace

SentenciaExportacion ArmarSeleccion(const CriteriosExportacion &c)
{
    SentenciaExportacion s;
    switch (c.tipo) {
    case 48:
    case 50:
        s = SentenciaExportacion(c.tipo == 48 ? QStringLiteral("Select * from Subsidiado_Vigente WHERE Relacion_Cabeza ='F' AND")
                                              : QStringLiteral("Select * from Subsidiado_Vigente WHERE Relacion_Cabeza <>'F' AND"));
        municipio(s, c, "Cod_Municipio");
        ars(s, c);
        contrato(s, c);
        break;
    case 52:
        s = SentenciaExportacion(QStringLiteral("Select * from SISBEN WHERE Nivel_Sisben=0 AND"));
        municipio(s, c, "Codigo_Municipio");
        // The population-type list has no all item: it applies from position 1.
        if (c.posPeriodo >= 1)
            s.agregar(QStringLiteral(" Num_Orden = ?"), {c.codPoblacion});
        break;
    // Min keeps the subselect to one value when several people on a card share the four names, and
    // gives NULL when nobody matches.
    case 54:
        // The order in the SISBEN card comes with the row, for the affiliates
        // without document (names compare as the text they hold).
        s = SentenciaExportacion(QStringLiteral(
            "Select S.*, (Select Min(B.Num_Orden) From SISBEN B Where B.Num_Ficha=S.Num_Ficha And "
            "B.Primer_Nombre=Coalesce(S.Primer_Nombre,'') And B.Segundo_Nombre=Coalesce(S.Segundo_Nombre,'') And "
            "B.Primer_Apellido=Coalesce(S.Primer_Apellido,'') And B.Segundo_Apellido=Coalesce(S.Segundo_Apellido,'')) "
            "As Orden_Sisben from Subsidiado_Vigente S WHERE"));
        ars(s, c);
        municipio(s, c, "Cod_Municipio");
        contrato(s, c, "Num_Contrato", " And Relacion_Cabeza = 'F'");
        break;
    case 55:
        s = SentenciaExportacion(QStringLiteral("Select * from Contrato_ARS_formato2 WHERE"));
        municipio(s, c, "Cod_Municipio");
        contrato(s, c);
        break;
    case 56:
        s = SentenciaExportacion(QStringLiteral("Select * from Acuerdo WHERE"));
        municipio(s, c, "Cod_Municipio");
        // For this kind the ARS list holds agreement numbers, so its position decides the
        // condition and its text is the value.
        if (c.arsElegida())
            s.agregar(QStringLiteral(" Num_Acuerdo=?"), {c.textoARS});
        break;
    case 57:
        s = SentenciaExportacion(
            QStringLiteral("select Nombre_EAS, Cod_EAS from Administradoras_Salud where Tipo_EAS=3 order by Cod_EAS"));
        break;
    case 64:
        s = SentenciaExportacion(QStringLiteral("Select * from Contrato_ARS WHERE"));
        municipio(s, c, "Cod_Municipio");
        ars(s, c);
        contrato(s, c);
        break;
    case 65:
        s = SentenciaExportacion(QStringLiteral(
            "Select G.* from Giro_Municipio as G, Contrato_ARS as C WHERE C.Num_Acuerdo=G.Num_Acuerdo AND"));
        // The columns are qualified because Cod_Municipio exists in both joined tables: the writer
        // reads it from G.* as well.
        municipio(s, c, "C.Cod_Municipio");
        contrato(s, c, "C.Num_Contrato");
        break;
    case 70:
        s = SentenciaExportacion(
            QStringLiteral("Select Cod_Municipio, Cod_ARS, Num_Contrato, Ano_Afiliacion, Pagos_Efectuados, "
                           "Pagos_Pendientes, Saldo_Seguro, Fecha_Corte_Poliza from Contrato_ARS WHERE"));
        municipio(s, c, "Cod_Municipio");
        contrato(s, c);
        break;
    case 71:
        s = SentenciaExportacion(QStringLiteral("Select Cod_Municipio, Cod_ARS, Num_Contrato, Ano_Afiliacion, "
                                                "Informes_Pyp, Parametros_3997 from Contrato_ARS WHERE"));
        municipio(s, c, "Cod_Municipio");
        contrato(s, c);
        break;
    case 74:
        s = SentenciaExportacion(QStringLiteral("Select * from Contrato_ARS_Seguimiento WHERE"));
        municipio(s, c, "Cod_Municipio");
        ars(s, c);
        contrato(s, c);
        break;
    case 101:
        s = SentenciaExportacion(QStringLiteral("Select Codigo_Ind, Municipio, Numerador From Indicador_Resultado "
                                                "Where Ano = ? And Periodo = ? Order by Municipio, Codigo_Ind"));
        // The base text already holds both placeholders, so only the values are added, year first
        // and then quarter. A year text that is not a number binds 0.
        s.agregar({}, {c.textoAnioInformado.trimmed().toInt(), c.posPeriodoInformado});
        break;
    default:
        // 75, 76, 100 and codes outside the table read no selection.
        return {};
    }
    s.cortarPalabrasFinales();
    return s;
}

} // namespace norvane::afiliacion
