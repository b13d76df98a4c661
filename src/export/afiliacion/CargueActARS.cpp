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
    if (v.isNull())
        return false;
    const QString s = v.toString().trimmed();
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isDigit())
        ++i;
    return i > 0 && s.left(i).toULongLong() != 0;
}

} // namespace

void CargueActARS(EstadoExportacion &e)
{
    FormatoExportacion f(e);
    auto valor = [&e](const char *c) { return e.seleccion.valor(QLatin1String(c)); };
    auto fijo = [&](const CampoFijo &c) { return f.campo(c, e.seleccion.valor(c.columna), e.consecutivo); };

    EscribirFilas(e, [&] {
        QStringList l;
        l << CerosIzquierda(e.consecutivo, 6) << fijo(campo("Cod_ARS", Forma::Izquierda, 6))
          << fijo(campo("Tipo_Documento", Forma::Derecha, 3));
        if (documentoUtil(valor("Num_Documento"))) {
            l << fijo(campo("Num_Documento", Forma::Digitos, 15));
        } else {
            // The substitute identifier: municipality, card and order in the card.
            const QVariant num = valor("Orden_Sisben");
            l << fijo(campo("Cod_Municipio", Forma::Digitos, 5)) + fijo(campo("Num_Ficha", Forma::Digitos, 5)) +
                     f.campo(campo("Num_Orden", Forma::Digitos, 5), num, e.consecutivo);
        }
        const QString municipio = FormatoCampos::comoTexto(valor("Cod_Municipio"));
        const QVariant zona = valor("Zona");
        const QVariant nivel = valor("Nivel_Sisben");
        bool nivelNumero = false;
        const int n = nivel.toString().trimmed().toInt(&nivelNumero);
        l << fijo(campo("TIPO_DOCUMENTO_CABEZA", Forma::Izquierda, 3))
          << fijo(campo("NUM_DOCUMENTO_CABEZA", Forma::Digitos, 15))
          << fijo(campo("Primer_Apellido", Forma::Izquierda, 50)) << fijo(campo("Segundo_Apellido", Forma::Izquierda, 50))
          << fijo(campo("Primer_Nombre", Forma::Izquierda, 30)) << fijo(campo("Segundo_Nombre", Forma::Izquierda, 30))
          << fijo(campo("Fecha_Nac", Forma::Fecha10, 10, k01011900))
          << fijo(campo("Tipo_Sexo", Forma::Derecha, 1, std::nullopt, Regla::SinI))
          << fijo(campo("Grupo_Etnico", Forma::Derecha, 1, QStringLiteral("N"), Regla::VacioRecortado))
          << municipio.left(2) << municipio.mid(2, 3)
          << (zona.isNull() || zona.toString().trimmed() == QStringLiteral("1") ? QStringLiteral("U")
                                                                                 : QStringLiteral("R"))
          << fijo(campo("FECHA_AFILIACION_SGSSS", Forma::Fecha10, 10, k01011900))
          << fijo(campo("FECHA_AFILIACION_ARS", Forma::Fecha10, 10, k01011900))
          << (valor("RELACION_CABEZA").toString() == QStringLiteral("F") ? QStringLiteral("1") : QStringLiteral("2"))
          << (nivel.isNull() ? QStringLiteral("01")
              : nivelNumero && n <= 0 ? QStringLiteral("NA")
                                      : f.campo(campo("Nivel_Sisben", Forma::Digitos, 2), nivel, e.consecutivo))
          << fijo(campo("Tipo_Discapacidad", Forma::Derecha, 1, QStringLiteral("N")))
          << fijo(campo("CLASE_AFILIACION", Forma::Derecha, 2, QStringLiteral("NV"), Regla::VacioRecortado))
          << fijo(campo("Num_Contrato", Forma::Digitos, 4, QStringLiteral("0000")));
        return l.join(u',');
    });

    // The heads of a contract first, then the other members of the same
    // contract, numbered on.
    if (e.pasada == 1 && e.sentencia.texto().endsWith(QLatin1String("= 'F'"))) {
        QString texto = e.sentencia.texto();
        texto.chop(5);
        SentenciaExportacion miembros(texto + QStringLiteral("<> 'F'"));
        miembros.agregar({}, e.sentencia.valores());
        e.sentencia = miembros;
        e.seleccion = Seleccion();
        e.seleccion = Seleccion(e.db, miembros, "miembros del grupo familiar");
    }
}

} // namespace norvane::afiliacion
