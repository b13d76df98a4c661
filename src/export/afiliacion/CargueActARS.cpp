/*
 * Turns each row of e.seleccion into one comma-separated line, part of it laid out by
 * FormatoExportacion from the descriptions in CamposActARS and part computed in the row lambda of
 * CargueActARS. The order of the appends is the order of the columns, so a moved statement moves a
 * column. When pass 1 has written its rows, the function replaces e.sentencia and e.seleccion with
 * the complementary query, which leaves the shared state ready for the remaining members.
 */
#include "export/afiliacion/EscritorFijo.h"
#include "export/afiliacion/Escritores.h"

#include "export/FormasCampo.h"

namespace norvane::afiliacion {

namespace {

const QString k01011900 = QStringLiteral("01/01/1900");

CampoFijo campo(const char *columna, Forma forma, int ancho, std::optional<QString> siNulo = std::nullopt,
                Regla regla = Regla::Ninguna)
{
    return {QString::fromLatin1(columna), forma, ancho, std::move(siNulo), regla};
}

// A document number is usable when the number of its leading digits
// (blanks before them skipped) is not zero.
bool documentoUtil(const QVariant &v)
{
    // Blank text, text that starts with a letter and "000" all give false, while "00123" and
    // "12AB" give true. A run of digits too long for 64 bits converts to 0 and so counts as not
    // usable.
    if (v.isNull())
        return false;
    const QString s = v.toString().trimmed();
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isDigit())
        ++i;
    return i > 0 && s.left(i).toULongLong() != 0;
}

// The fields of the line, built once: a million-row master file would
// otherwise build them a million times.
struct CamposActARS
{
    CampoFijo codArs = campo("Cod_ARS", Forma::Izquierda, 6);
    CampoFijo tipoDocumento = campo("Tipo_Documento", Forma::Derecha, 3);
    CampoFijo numDocumento = campo("Num_Documento", Forma::Digitos, 15);
    CampoFijo municipio = campo("Cod_Municipio", Forma::Digitos, 5);
    CampoFijo ficha = campo("Num_Ficha", Forma::Digitos, 5);
    CampoFijo orden = campo("Num_Orden", Forma::Digitos, 5);
    CampoFijo tipoCabeza = campo("TIPO_DOCUMENTO_CABEZA", Forma::Izquierda, 3);
    CampoFijo numCabeza = campo("NUM_DOCUMENTO_CABEZA", Forma::Digitos, 15);
    CampoFijo apellido1 = campo("Primer_Apellido", Forma::Izquierda, 50);
    CampoFijo apellido2 = campo("Segundo_Apellido", Forma::Izquierda, 50);
    CampoFijo nombre1 = campo("Primer_Nombre", Forma::Izquierda, 30);
    CampoFijo nombre2 = campo("Segundo_Nombre", Forma::Izquierda, 30);
    CampoFijo nacimiento = campo("Fecha_Nac", Forma::Fecha10, 10, k01011900);
    CampoFijo sexo = campo("Tipo_Sexo", Forma::Derecha, 1, std::nullopt, Regla::SinI);
    CampoFijo etnia = campo("Grupo_Etnico", Forma::Derecha, 1, QStringLiteral("N"), Regla::VacioRecortado);
    CampoFijo afiliacionSgsss = campo("FECHA_AFILIACION_SGSSS", Forma::Fecha10, 10, k01011900);
    CampoFijo afiliacionArs = campo("FECHA_AFILIACION_ARS", Forma::Fecha10, 10, k01011900);
    CampoFijo nivel = campo("Nivel_Sisben", Forma::Digitos, 2);
    CampoFijo discapacidad = campo("Tipo_Discapacidad", Forma::Derecha, 1, QStringLiteral("N"));
    CampoFijo clase = campo("CLASE_AFILIACION", Forma::Derecha, 2, QStringLiteral("NV"), Regla::VacioRecortado);
    CampoFijo contrato = campo("Num_Contrato", Forma::Digitos, 4, QStringLiteral("0000"));
    // These three are plain column names because their values are tested or formatted by hand in
    // CargueActARS.
    QString ordenSisben = QStringLiteral("Orden_Sisben");
    QString zona = QStringLiteral("Zona");
    QString relacion = QStringLiteral("RELACION_CABEZA");
};

} // namespace

void CargueActARS(EstadoExportacion &e)
{
    static const CamposActARS k;
    FormatoExportacion f(e);
    // Reads the current row by the column named in the field itself. Where the value comes from
    // another column, f.campo is called directly instead.
    auto fijo = [&](const CampoFijo &c) { return f.campo(c, e.seleccion.valor(c.columna), e.consecutivo); };

    QString l;
    EscribirFilas(e, [&] {
        // The buffer outlives the lambda, so without clearing it the previous row would stay in
        // front of this one.
        l.clear();
        const auto sep = [&l] { l += u','; };
        l += CerosIzquierda(e.consecutivo, 6);
        // The comma operator runs sep() first, so the separator lands before the value.
        sep(), l += fijo(k.codArs);
        sep(), l += fijo(k.tipoDocumento);
        sep();
        // Both branches fill a single column. The substitute joins three fields of width 5 with no
        // separator, which matches the width of 15 of Num_Documento and keeps the column count.
        if (documentoUtil(e.seleccion.valor(k.numDocumento.columna))) {
            l += fijo(k.numDocumento);
        } else {
            // The substitute identifier: municipality, card and order in the card.
            l += fijo(k.municipio);
            l += fijo(k.ficha);
            // The value comes from Orden_Sisben; k.orden lends only its form and width.
            l += f.campo(k.orden, e.seleccion.valor(k.ordenSisben), e.consecutivo);
        }
        const QString municipio = FormatoCampos::comoTexto(e.seleccion.valor(k.municipio.columna));
        const QVariant zona = e.seleccion.valor(k.zona);
        const QVariant nivel = e.seleccion.valor(k.nivel.columna);
        // The flag tells a real 0 from text that is no number, since toInt gives 0 for both. Null
        // gives 01, "0" gives NA, and "2" or a letter goes through k.nivel.
        bool nivelNumero = false;
        const int n = nivel.toString().trimmed().toInt(&nivelNumero);
        for (const CampoFijo *c : {&k.tipoCabeza, &k.numCabeza, &k.apellido1, &k.apellido2, &k.nombre1, &k.nombre2,
                                   &k.nacimiento, &k.sexo, &k.etnia})
            sep(), l += fijo(*c);
        // A municipality of "05001" gives the columns 05 and 001.
        sep(), l += QStringView(municipio).left(2);
        sep(), l += QStringView(municipio).mid(2, 3);
        sep(), l += (zona.isNull() || zona.toString().trimmed() == u"1") ? u'U' : u'R';
        sep(), l += fijo(k.afiliacionSgsss);
        sep(), l += fijo(k.afiliacionArs);
        sep(), l += e.seleccion.valor(k.relacion).toString() == u"F" ? u'1' : u'2';
        sep();
        if (nivel.isNull())
            l += u"01";
        else if (nivelNumero && n <= 0)
            l += u"NA";
        else
            l += f.campo(k.nivel, nivel, e.consecutivo);
        sep(), l += fijo(k.discapacidad);
        sep(), l += fijo(k.clase);
        sep(), l += fijo(k.contrato);
        return l;
    });

    // The heads of a contract first, then the other members of the same
    // contract, numbered on.
    if (e.pasada == 1 && e.sentencia.texto().endsWith(QLatin1String("= 'F'"))) {
        QString texto = e.sentencia.texto();
        // Removes the five characters of = 'F', so the new condition keeps the column name and
        // everything before it.
        texto.chop(5);
        SentenciaExportacion miembros(texto + QStringLiteral("<> 'F'"));
        // The placeholders in the kept text are unchanged, so the same values are bound again.
        miembros.agregar({}, e.sentencia.valores());
        e.sentencia = miembros;
        // Drops the finished selection first; otherwise the new one would be constructed while the
        // old one still existed.
        e.seleccion = Seleccion();
        e.seleccion = Seleccion(e.db, miembros, "miembros del grupo familiar");
    }
}

} // namespace norvane::afiliacion
