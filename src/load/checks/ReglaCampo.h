#pragma once

#include "load/checks/ResultadoRegistro.h"
#include "load/checks/TiposRips.h"
#include "load/checks/Veredicto.h"

#include <QStringView>
#include <array>
#include <span>

namespace norvane {

class LoadContext;
struct ReglaCampo;

// The record in the hands of the frame while one field is judged: what a
// field validator of a table sees.
class RegistroEnCurso
{
public:
    RegistroEnCurso(LoadContext &c, ResultadoRegistro &r) : ctx(c), resultado(r) {}

    LoadContext &ctx;
    ResultadoRegistro &resultado;
    // The field being judged (1-based) and its rule.
    int posicion = 0;
    const ReglaCampo *regla = nullptr;
    // A rule sets it to satisfy the key terms marked SiMarcado (for
    // example: the provider code passed, so the invoice joins the key).
    bool marca = false;

    // The field being judged, or field k (an earlier one), as it stands
    // after its validator.
    QStringView valor() const { return resultado.vista(posicion); }
    QStringView valor(int k) const { return resultado.vista(k); }
    // Replaces the value of the field being judged, or of field k, for the
    // later rules, the key and the writer.
    void reescribir(QString v) { resultado.reescribir(posicion, std::move(v)); }
    void reescribir(int k, QString v) { resultado.reescribir(k, std::move(v)); }
    // The remission whose stored rows the cross-checks read
    // (RemisionRegistro; in the administrator layout the set's key).
    QStringView remision() const { return resultado.remision; }
};

// The constant arguments of a rule. Which ones a validator reads is written
// beside each validator of Validadores.h.
struct ArgumentosRegla
{
    bool requerido = false;   // EsRequerido
    int minimo = 0;           // ValidaRango
    int maximo = 0;
    int longitud = 0;         // maximum length
    QStringView etiqueta;     // the label (strColumna) the messages embed
    char16_t clase = 0;       // record kind of the date and time rules: u'H', u'U', u'N' or 0
    int tipoUS = 0;           // ValidaTexto's user type
    TipoArchivo archivo = TipoArchivo::CT; // ValidaDocumento's file type
    bool cruce = false;       // ConCruce / IdenticoControl
    // Positions of the other fields of the record the rule reads (0: none).
    int campoPrestador = 0;
    int campoFactura = 0;
    int campoTipoDoc = 0;
    int campoNumDoc = 0;
    int campoFecha = 0;       // a start date, or the service date that picks the diagnosis coding
    int campoFechaSalida = 0;
    int campoHora = 0;
    int campoCodigo = 0;      // a procedure code (ValidaGrupoQuirurgico)
    int campoDepartamento = 0; // the department of a municipality (ValidaMpio)
    int campoEdad = 0;        // the age read as a whole number (ValidaDocumentoEdad)
    // The field whose value decides whether, or how, the rule applies: the
    // state at discharge for a cause of death, the medicine type for the
    // medicine descriptions, the user type of the linked-population rules,
    // the cause of death that makes a death date and time judged.
    int campoCondicion = 0;
    // Contracted loads (TipoRipsCargue "C"): when this field passed,
    // ValidaFactura runs with this numeral (1 to 7) and its message becomes
    // the field's. It reads campoPrestador, campoFactura, campoTipoDoc,
    // campoNumDoc and, for numerals 1, 2, 5, 6 and 7, this field as the date.
    int numeralFactura = 0;
};

// A validator as a table names it. It judges r.valor() with the rule's
// arguments and may rewrite field values; a database failure is thrown as
// DbError and the frame refuses the record.
using Validador = Veredicto (*)(RegistroEnCurso &r, const ArgumentosRegla &a);
// A side effect of a rule once it has run (PeriodoInforme, CodMedicamento).
using EfectoRegla = void (*)(RegistroEnCurso &r, bool valido);

// When a key term joins the record's key.
enum class CondicionClave : quint8 {
    Siempre,             // whether or not the field passed
    SiValido,            // the field passed
    SiMarcado,           // the rule set RegistroEnCurso::marca
    SiContratadoYValido, // contracted load and the field passed
    SiNoVacio,           // the value is not empty
};

enum class FormatoClave : quint8 {
    Tal,         // the value as it stands
    SeisDigitos, // formatted "000000" (procedure and consultation codes)
};

// A key term a rule adds to the record's key.
struct TerminoSpec
{
    const char *columna = nullptr; // nullptr: no term
    TipoTermino tipo = TipoTermino::Texto;
    int campo = 0;                 // the field whose value it takes; 0: this field
    CondicionClave condicion = CondicionClave::Siempre;
    FormatoClave formato = FormatoClave::Tal;
};

// One row of a field table: what the frame does at field `posicion`.
struct ReglaCampo
{
    int posicion = 0;
    // The storage column; names the field in a database-failure message.
    const char *columna = "";
    // nullptr: the field has no rule (it is only kept for later rules).
    Validador validar = nullptr;
    ArgumentosRegla args{};
    std::array<TerminoSpec, 2> clave{};
    EfectoRegla efecto = nullptr;
};

// The record check of one file type in one layout (CheckRips<XX> or
// CheckRips<XX>EAS): one rule per field, positions 1 to numCampos in order.
struct TablaCampos
{
    TipoArchivo tipo = TipoArchivo::CT;
    Estructura estructura = Estructura::IPS;
    int numCampos = 0;
    std::span<const ReglaCampo> reglas;
};

} // namespace norvane
