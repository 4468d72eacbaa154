// TStringList (also named TStrings): its properties and methods. Sorting and
// every comparison of a sorted list use the program's collation
// (collateText); CaseSensitive chooses whether case counts.
#include "builtin_support.h"
#include "streams.h"
#include "string_routines.h"
#include "zp_sort_core.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

namespace zvpascal {

namespace {

// Gives scripts their string list: a table maps member names to parsers that build call and
// property nodes, whose getters and setters fetch the list with liveList and change it through a
// few helpers. Texts and their objects lie in two parallel arrays, the second left empty while no
// object is stored, so additions and removals have to treat both alike. While Sorted is on, the
// items must stay in collateText order under the current CaseSensitive, because findSorted relies
// on it; new lines therefore go through addToList, and changes of a text in place are refused.
constexpr const char *kListError = "EStringListError";

StringListData *liveList(Runtime &rt, const Node &at, const Value &obj)
{
    return liveObject<StringListData>(rt, at, obj);
}

// Checks the index while it is still 64 bits wide, as the script gave it, and only then converts
// it. With 3 entries, 0 to 2 pass; 3 passes only with allowEnd, which Insert uses to append. An
// empty list thus refuses every index except 0 with allowEnd.
qsizetype checkedIndex(Runtime &rt, const Node &at, const StringListData *list, qint64 i, bool allowEnd = false)
{
    const qint64 n = list->items.size();
    if (i < 0 || i > n || (i == n && !allowEnd))
        rt.fail(at, QStringLiteral("Listenindex %1 außerhalb des gültigen Bereichs (%2 Einträge)").arg(i).arg(n),
                kListError);
    return qsizetype(i);
}

// Guards the operations that put a text at a place of the script's choosing, which could break the
// order findSorted depends on. Deleting an entry or setting its object cannot disturb that order
// and does without this check.
void requireUnsorted(Runtime &rt, const Node &at, const StringListData *list)
{
    if (list->sorted)
        rt.fail(at, QStringLiteral("Operation in einer sortierten Liste nicht erlaubt"), kListError);
}

// Narrower than its name: only 0x20 to 0x7F pass, so a tab or line break also sends the comparison
// to the collation. The empty string passes.
bool isAscii(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80 || c.unicode() < 0x20)
            return false;
    return true;
}

// Equality as the list compares: exact with CaseSensitive, otherwise the
// collation without case (ASCII text compared directly, which is the same and cheaper).
bool sameText(const StringListData *list, const QString &a, const QString &b)
{
    if (list->caseSensitive)
        return a == b;
    if (isAscii(a) && isAscii(b))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return collateText(a, b, false) == 0;
}

// An object value without a reference stands for nil. It fills the places of entries that have a
// text but no object.
Value nilObject()
{
    Value v;
    v.kind = VKind::Object;
    return v;
}

// Brings the object array to the length of the items, which makes a checked item index valid for
// it as well. In a list of 4 texts and no objects so far, storing one at index 2 first creates 4
// nil entries and then sets the third. It has to run after the items have reached their final
// length.
void ensureObjects(StringListData *list)
{
    if (list->objects.size() != size_t(list->items.size()))
        list->objects.resize(size_t(list->items.size()), nilObject());
}

// Takes pos as given: it must lie between 0 and the item count and, in a sorted list, be the place
// findSorted gave. Callers see to both.
void insertItem(Runtime &rt, const Node &at, StringListData *list, qsizetype pos, const QString &s,
                const Value *obj = nullptr)
{
    // Bounds the number of entries by a sixteenth of the string limit: a limit of 1600 would
    // refuse the insertion once 100 entries are there. The check comes before any change, so a
    // refused insertion leaves the list as it was.
    if (list->items.size() >= rt.limits().maxStringLength / 16)
        rt.fail(at, QStringLiteral("Die Liste ist zu groß"), kListError);
    list->items.insert(pos, s);
    if (obj || !list->objects.empty()) {
        list->objects.insert(list->objects.begin() + pos, obj ? *obj : nilObject());
        ensureObjects(list);
    }
}

// The index must have been checked. Both arrays lose the same entry, otherwise the objects behind
// it would belong to the wrong texts. The remaining entries keep their order, so this is allowed
// in sorted lists.
void removeItem(StringListData *list, qsizetype i)
{
    list->items.removeAt(i);
    if (!list->objects.empty())
        list->objects.erase(list->objects.begin() + i);
}

// Drops the contents only; Sorted, Duplicates, the delimiters and the other settings stay in
// force.
void clearList(StringListData *list)
{
    list->items.clear();
    list->objects.clear();
}

// Binary search of a sorted list; true when an equal entry exists at `pos`
// (the first of equal entries).
bool findSorted(const StringListData *list, const QString &s, qsizetype &pos)
{
    // An empty list starts with hi at -1, so the loop is skipped and pos becomes 0. The list has
    // to be in collateText order for the same case setting, or halving the range would discard the
    // wrong part.
    qsizetype lo = 0, hi = list->items.size() - 1;
    bool found = false;
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        const int c = collateText(list->items.at(mid), s, list->caseSensitive);
        if (c < 0) {
            lo = mid + 1;
        } else {
            // An equal entry narrows the range to the left just as a greater one does, so the
            // search ends at the first of several. Looking for 'b' in a, b, b, c: mid 1 is equal
            // and sets hi to 0, mid 0 is smaller and sets lo to 1, and pos is 1 with found true.
            hi = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    // Without a match, lo is the number of smaller entries, which is where the text has to be
    // inserted: 'b' in a, c gives 1.
    pos = lo;
    return found;
}

// Works with an order of indexes, since the same order has to be applied to texts and objects. For
// c, a, b the order is 1, 2, 0, and both arrays are rebuilt by it. Equal entries all stay;
// Duplicates is not consulted.
void sortList(StringListData *list)
{
    const std::vector<qsizetype> order = zv::SortOrder(list->items, list->caseSensitive, false);
    QStringList items;
    items.reserve(list->items.size());
    std::vector<Value> objects;
    objects.reserve(list->objects.size());
    for (const qsizetype i : order) {
        items.append(list->items.at(i));
        if (!list->objects.empty())
            objects.push_back(list->objects[size_t(i)]);
    }
    // Replaced only after the loop, which still reads the old arrays.
    list->items = std::move(items);
    list->objects = std::move(objects);
}

// Returns the index at which the text stands. An unsorted list appends and does not look at
// Duplicates; a sorted one chooses the place itself, so the result need not be the last index.
qint64 addToList(Runtime &rt, const Node &at, StringListData *list, const QString &s, const Value *obj = nullptr)
{
    if (!list->sorted) {
        insertItem(rt, at, list, list->items.size(), s, obj);
        return list->items.size() - 1;
    }
    qsizetype pos = 0;
    if (findSorted(list, s, pos)) {
        // Whether a text is already present follows the list's own case setting, so with
        // CaseSensitive off 'ABC' is a duplicate of 'abc'. Ignoring it returns the index of the
        // existing entry and drops the object passed along. With a value other than 0 and 2 the
        // text goes in before the first equal entry.
        if (list->duplicates == 0) // dupIgnore
            return pos;
        if (list->duplicates == 2) // dupError
            rt.fail(at, QStringLiteral("Stringliste erlaubt keine Duplikate ('%1')").arg(s.left(100)), kListError);
    }
    insertItem(rt, at, list, pos, s, obj);
    return pos;
}

// Replaces the whole content, keeping Sorted and Duplicates in force.
void setItems(Runtime &rt, const Node &at, StringListData *list, const QStringList &items)
{
    // items must not be the list's own array, which is emptied here before they are read; callers
    // pass freshly split lines. In a sorted list with dupError a repeated line raises midway: the
    // old content is gone by then, and the lines added before it remain.
    clearList(list);
    // The given order is final here, so one assignment does; a sorted list has to place each line
    // and test it for duplicates.
    if (!list->sorted) {
        list->items = items;
        return;
    }
    for (const QString &s : items)
        addToList(rt, at, list, s);
}

// The first separator counts: with '=' the line 'a=b=c' has the name 'a' and the value 'b=c'. A
// result of -1 means the line is no pair at all.
qsizetype separatorPos(const StringListData *list, const QString &s)
{
    return s.indexOf(list->nameValueSeparator);
}

// An empty name can mean a line without a separator or one that begins with it; separatorPos tells
// the two apart.
QString nameOf(const StringListData *list, const QString &s)
{
    const qsizetype p = separatorPos(list, s);
    return p < 0 ? QString() : s.left(p);
}

// The result is empty both for 'a=' and for a line without a separator. Reading Values therefore
// cannot tell a missing name from an empty value, while IndexOfName can.
QString valueOf(const StringListData *list, const QString &s)
{
    const qsizetype p = separatorPos(list, s);
    return p < 0 ? QString() : s.mid(p + 1);
}

// Searches line by line even in a sorted list, because the order is that of whole lines and
// findSorted would need the value too. Lines without a separator are passed over, even if they
// equal the name. The first match wins, and sameText decides whether case counts.
qint64 indexOfName(const StringListData *list, const QString &name)
{
    for (qsizetype i = 0; i < list->items.size(); ++i) {
        const QString &s = list->items.at(i);
        const qsizetype p = separatorPos(list, s);
        if (p >= 0 && sameText(list, s.left(p), name))
            return i;
    }
    return -1;
}

// Both ways give the first equal entry or -1. A sorted list takes the binary search, which needs
// about 10 comparisons for 1000 entries instead of up to 1000.
qint64 indexOf(const StringListData *list, const QString &s)
{
    if (list->sorted) {
        qsizetype pos = 0;
        return findSorted(list, s, pos) ? pos : -1;
    }
    for (qsizetype i = 0; i < list->items.size(); ++i)
        if (sameText(list, list->items.at(i), s))
            return i;
    return -1;
}

// The caller has checked i. A sorted list refuses, since the new text could belong elsewhere. The
// object at i stays with the entry.
void putString(Runtime &rt, const Node &at, StringListData *list, qsizetype i, const QString &s)
{
    requireUnsorted(rt, at, list);
    list->items[i] = s;
}

// Every member parser gets the object expression and the member's name token
// and parses what follows the name itself.
#define MEMBER(...) [](Parser & p, ExprPtr obj, const Token &name) -> ExprPtr __VA_ARGS__
// args[0] is the list expression, and the member's own arguments begin at args[1]. The lambdas
// capture nothing, so what they need has to come in through the node.
#define GETTER(...) [](Runtime & rt, const BuiltinCall &c) -> Value __VA_ARGS__
// Setters receive the object and the index already evaluated. Those of properties without an index
// leave that parameter untouched.
#define SETTER(...) [](Runtime & rt, const Node &at, const Value &obj, const Value *index, const Value &v) __VA_ARGS__

// Parses the brackets after a property name. The type decides what the key is: Integer for a
// position, String for Values['name'].
ExprPtr indexedArgument(Parser &p, const Type *t)
{
    p.expectSymbol("[");
    ExprPtr index = p.coerce(p.parseExpression(), t);
    p.expectSymbol("]");
    return index;
}

// Serves both List.Strings[i] and the short form List[i], so the two behave alike. Reading works
// on sorted and unsorted lists; writing checks the index first and is then refused by putString if
// the list is sorted.
ExprPtr stringsProperty(Parser &p, ExprPtr object, ExprPtr index, const Token &at)
{
    return makeProperty(at, p.types().stringType(), GETTER({
            const qint64 i = c.args[1]->eval(rt).i;
            StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
            return Value::ofStr(list->items.at(checkedIndex(rt, c, list, i)));
        }),
        SETTER({
            StringListData *list = liveList(rt, at, obj);
            putString(rt, at, list, checkedIndex(rt, at, list, index->i), v.s);
        }),
        std::move(object), std::move(index));
}

// A procedure member without arguments.
ExprPtr noArgs(Parser &p, ExprPtr obj, const Token &name, BuiltinCall::Fn fn)
{
    // An argument list is parsed although none is allowed, so that a stray one is consumed and
    // then rejected by memberArgs. Of the members built here, Sort orders the list without
    // switching Sorted on, so in an unsorted list later additions go to the end again. EndUpdate
    // without a matching BeginUpdate does nothing, which keeps updateCount from falling below
    // zero.
    auto args = p.parseArguments();
    if (!memberArgs(p, name, args, {}))
        return p.errorExpr(name);
    return makeCall(name, p.types().voidType(), fn, withObject(std::move(obj), {}));
}

// A member that takes a String and gives an Integer or nothing.
ExprPtr stringArg(Parser &p, ExprPtr obj, const Token &name, const Type *result, BuiltinCall::Fn fn)
{
    // The getter finds the text in args[1]. For LoadFromFile it is a path: the size is checked
    // before reading, and the list is replaced only once the bytes are in, so a file that cannot
    // be opened or read leaves the list unchanged.
    auto args = p.parseArguments();
    if (!memberArgs(p, name, args, {p.types().stringType()}))
        return p.errorExpr(name);
    return makeCall(name, result, fn, withObject(std::move(obj), std::move(args)));
}

// A list-valued argument: another TStrings.
ExprPtr listArg(Parser &p, ExprPtr obj, const Token &name, BuiltinCall::Fn fn)
{
    // Both users allow for being handed the list itself: AddStrings copies the source's items
    // before its loop, which would otherwise run over a list it is lengthening, and Assign returns
    // at once, since clearing the target would empty the source. Assign takes over the delimiters
    // and separators but not Sorted, CaseSensitive or Duplicates, so a sorted target puts the
    // lines in its own order.
    auto args = p.parseArguments();
    if (!memberArgs(p, name, args, {p.types().stringListType()}))
        return p.errorExpr(name);
    return makeCall(name, p.types().voidType(), fn, withObject(std::move(obj), std::move(args)));
}

// File and memory streams both fit, as streamRead and streamWrite choose the storage themselves.
// They begin at the current position: after SaveToStream it stands behind the written text, and
// LoadFromStream on the same stream finds nothing of that text until the script moves the position
// back.
ExprPtr streamArg(Parser &p, ExprPtr obj, const Token &name, BuiltinCall::Fn fn)
{
    auto args = p.parseArguments();
    if (!memberArgs(p, name, args, {p.types().streamType()}))
        return p.errorExpr(name);
    return makeCall(name, p.types().voidType(), fn, withObject(std::move(obj), std::move(args)));
}

// The character travels as its code in the value's integer field; the setters passed in turn it
// back into a QChar.
ExprPtr charProperty(Parser &p, ExprPtr obj, const Token &name, BuiltinCall::Fn getter, PropertyRead::Setter setter)
{
    return makeProperty(name, p.types().charType(), getter, setter, std::move(obj), nullptr);
}

// The setters test the integer field against 0. Turning Sorted on sorts first and sets the flag
// afterwards. Changing CaseSensitive in a sorted list sorts again, as findSorted compares with the
// current setting and the old order may not fit it.
ExprPtr boolProperty(Parser &p, ExprPtr obj, const Token &name, BuiltinCall::Fn getter, PropertyRead::Setter setter)
{
    return makeProperty(name, p.types().booleanType(), getter, setter, std::move(obj), nullptr);
}

// Built at the first call and shared by all lists, so the parsers keep no state of their own. Keys
// are in lower case, and a lookup has to match that. The getters of Text, CommaText and
// DelimitedText check the expected length before they build the string, so a result beyond the
// limit fails before memory is taken for it.
const QHash<QString, MemberParser> &members()
{
    static const QHash<QString, MemberParser> table = {
        {QStringLiteral("count"), MEMBER({
             p.parseArguments();
             return makeCall(name, p.types().integerType(), GETTER({
                 return Value::ofInt(liveList(rt, c, c.args[0]->eval(rt))->items.size());
             }), withObject(std::move(obj), {}));
         })},
        {QStringLiteral("text"), MEMBER({
             return makeProperty(name, p.types().stringType(), GETTER({
                     const StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                     rt.checkLength(c, joinedLength(list->items));
                     return Value::ofStr(joinLines(list->items));
                 }),
                 SETTER({
                     (void)index;
                     setItems(rt, at, liveList(rt, at, obj), splitLines(v.s));
                 }),
                 std::move(obj), nullptr);
         })},
        {QStringLiteral("commatext"), MEMBER({
             return makeProperty(name, p.types().stringType(), GETTER({
                     const StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                     rt.checkLength(c, 3 * joinedLength(list->items)); // quoting at most triples
                     return Value::ofStr(toCommaText(list->items));
                 }),
                 SETTER({
                     (void)index;
                     setItems(rt, at, liveList(rt, at, obj), fromCommaText(v.s));
                 }),
                 std::move(obj), nullptr);
         })},
        {QStringLiteral("delimitedtext"), MEMBER({
             return makeProperty(name, p.types().stringType(), GETTER({
                     const StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                     rt.checkLength(c, 3 * joinedLength(list->items));
                     return Value::ofStr(toDelimitedText(list->items, list->delimiter, list->quoteChar,
                                                         list->strictDelimiter));
                 }),
                 SETTER({
                     (void)index;
                     StringListData *list = liveList(rt, at, obj);
                     setItems(rt, at, list, fromDelimitedText(v.s, list->delimiter, list->quoteChar, list->strictDelimiter));
                 }),
                 std::move(obj), nullptr);
         })},
        {QStringLiteral("delimiter"), MEMBER({
             return charProperty(p, std::move(obj), name,
                 GETTER({ return Value::ofChar(liveList(rt, c, c.args[0]->eval(rt))->delimiter.unicode()); }),
                 SETTER({ (void)index; liveList(rt, at, obj)->delimiter = QChar(char16_t(v.i)); }));
         })},
        {QStringLiteral("quotechar"), MEMBER({
             return charProperty(p, std::move(obj), name,
                 GETTER({ return Value::ofChar(liveList(rt, c, c.args[0]->eval(rt))->quoteChar.unicode()); }),
                 SETTER({ (void)index; liveList(rt, at, obj)->quoteChar = QChar(char16_t(v.i)); }));
         })},
        {QStringLiteral("namevalueseparator"), MEMBER({
             return charProperty(p, std::move(obj), name,
                 GETTER({ return Value::ofChar(liveList(rt, c, c.args[0]->eval(rt))->nameValueSeparator.unicode()); }),
                 SETTER({ (void)index; liveList(rt, at, obj)->nameValueSeparator = QChar(char16_t(v.i)); }));
         })},
        {QStringLiteral("strictdelimiter"), MEMBER({
             return boolProperty(p, std::move(obj), name,
                 GETTER({ return Value::ofBool(liveList(rt, c, c.args[0]->eval(rt))->strictDelimiter); }),
                 SETTER({ (void)index; liveList(rt, at, obj)->strictDelimiter = v.i != 0; }));
         })},
        {QStringLiteral("sorted"), MEMBER({
             return boolProperty(p, std::move(obj), name,
                 GETTER({ return Value::ofBool(liveList(rt, c, c.args[0]->eval(rt))->sorted); }),
                 SETTER({
                     (void)index;
                     StringListData *list = liveList(rt, at, obj);
                     if (v.i && !list->sorted)
                         sortList(list);
                     list->sorted = v.i != 0;
                 }));
         })},
        {QStringLiteral("casesensitive"), MEMBER({
             return boolProperty(p, std::move(obj), name,
                 GETTER({ return Value::ofBool(liveList(rt, c, c.args[0]->eval(rt))->caseSensitive); }),
                 SETTER({
                     (void)index;
                     StringListData *list = liveList(rt, at, obj);
                     const bool changed = list->caseSensitive != (v.i != 0);
                     list->caseSensitive = v.i != 0;
                     if (changed && list->sorted)
                         sortList(list);
                 }));
         })},
        {QStringLiteral("duplicates"), MEMBER({
             return makeProperty(name, p.types().duplicatesType(),
                 GETTER({
                     Value r = Value::ofInt(liveList(rt, c, c.args[0]->eval(rt))->duplicates);
                     return r;
                 }),
                 SETTER({ (void)index; liveList(rt, at, obj)->duplicates = int(v.i); }),
                 std::move(obj), nullptr);
         })},
        {QStringLiteral("strings"), MEMBER({
             ExprPtr index = indexedArgument(p, p.types().integerType());
             return stringsProperty(p, std::move(obj), std::move(index), name);
         })},
        {QStringLiteral("objects"), MEMBER({
             ExprPtr index = indexedArgument(p, p.types().integerType());
             return makeProperty(name, p.types().objectType(), GETTER({
                     const qint64 i = c.args[1]->eval(rt).i;
                     StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                     const qsizetype k = checkedIndex(rt, c, list, i);
                     return list->objects.empty() ? nilObject() : list->objects[size_t(k)];
                 }),
                 SETTER({
                     StringListData *list = liveList(rt, at, obj);
                     const qsizetype k = checkedIndex(rt, at, list, index->i);
                     ensureObjects(list);
                     list->objects[size_t(k)] = v;
                 }),
                 std::move(obj), std::move(index));
         })},
        {QStringLiteral("names"), MEMBER({
             ExprPtr index = indexedArgument(p, p.types().integerType());
             return makeProperty(name, p.types().stringType(), GETTER({
                     const qint64 i = c.args[1]->eval(rt).i;
                     StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                     return Value::ofStr(nameOf(list, list->items.at(checkedIndex(rt, c, list, i))));
                 }),
                 nullptr, std::move(obj), std::move(index));
         })},
        {QStringLiteral("valuefromindex"), MEMBER({
             ExprPtr index = indexedArgument(p, p.types().integerType());
             return makeProperty(name, p.types().stringType(), GETTER({
                     const qint64 i = c.args[1]->eval(rt).i;
                     StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                     return Value::ofStr(valueOf(list, list->items.at(checkedIndex(rt, c, list, i))));
                 }),
                 SETTER({
                     StringListData *list = liveList(rt, at, obj);
                     const qsizetype k = checkedIndex(rt, at, list, index->i);
                     if (v.s.isEmpty()) {
                         // An empty value deletes the line. As this does not go through putString,
                         // it also works in a sorted list, where assigning any other value raises
                         // an error.
                         removeItem(list, k);
                         // After the removal k belongs to the next entry or to none, so the code
                         // below must not use it.
                         return;
                     }
                     putString(rt, at, list, k, nameOf(list, list->items.at(k)) + list->nameValueSeparator + v.s);
                 }),
                 std::move(obj), std::move(index));
         })},
        {QStringLiteral("values"), MEMBER({
             ExprPtr index = indexedArgument(p, p.types().stringType());
             return makeProperty(name, p.types().stringType(), GETTER({
                     const Value key = c.args[1]->eval(rt);
                     StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                     const qint64 i = indexOfName(list, key.s);
                     return Value::ofStr(i < 0 ? QString() : valueOf(list, list->items.at(qsizetype(i))));
                 }),
                 SETTER({
                     StringListData *list = liveList(rt, at, obj);
                     const qint64 i = indexOfName(list, index->s);
                     if (v.s.isEmpty()) { // an empty value removes the entry
                         if (i >= 0)
                             removeItem(list, qsizetype(i));
                         // Returning keeps a bare 'name=' line from being written. For other
                         // values i decides: with 'a=1' in the list, setting Values['b'] to '2'
                         // adds 'b=2' through addToList, while setting Values['a'] replaces the
                         // line through putString, which a sorted list refuses.
                         return;
                     }
                     const QString line = index->s + list->nameValueSeparator + v.s;
                     if (i < 0)
                         addToList(rt, at, list, line);
                     else
                         putString(rt, at, list, qsizetype(i), line);
                 }),
                 std::move(obj), std::move(index));
         })},
        {QStringLiteral("add"), MEMBER({
             return stringArg(p, std::move(obj), name, p.types().integerType(), GETTER({
                 const Value s = c.args[1]->eval(rt);
                 return Value::ofInt(addToList(rt, c, liveList(rt, c, c.args[0]->eval(rt)), s.s));
             }));
         })},
        {QStringLiteral("append"), MEMBER({
             return stringArg(p, std::move(obj), name, p.types().voidType(), GETTER({
                 const Value s = c.args[1]->eval(rt);
                 addToList(rt, c, liveList(rt, c, c.args[0]->eval(rt)), s.s);
                 return Value();
             }));
         })},
        {QStringLiteral("addobject"), MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().stringType(), p.types().objectType()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().integerType(), GETTER({
                 const Value s = c.args[1]->eval(rt);
                 const Value o = c.args[2]->eval(rt);
                 return Value::ofInt(addToList(rt, c, liveList(rt, c, c.args[0]->eval(rt)), s.s, &o));
             }), withObject(std::move(obj), std::move(args)));
         })},
        {QStringLiteral("insert"), MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().integerType(), p.types().stringType()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().voidType(), GETTER({
                 const qint64 i = c.args[1]->eval(rt).i;
                 const Value s = c.args[2]->eval(rt);
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 requireUnsorted(rt, c, list);
                 insertItem(rt, c, list, checkedIndex(rt, c, list, i, true), s.s);
                 return Value();
             }), withObject(std::move(obj), std::move(args)));
         })},
        {QStringLiteral("delete"), MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().integerType()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().voidType(), GETTER({
                 const qint64 i = c.args[1]->eval(rt).i;
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 removeItem(list, checkedIndex(rt, c, list, i));
                 return Value();
             }), withObject(std::move(obj), std::move(args)));
         })},
        {QStringLiteral("exchange"), MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().integerType(), p.types().integerType()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().voidType(), GETTER({
                 const qint64 i = c.args[1]->eval(rt).i;
                 const qint64 j = c.args[2]->eval(rt).i;
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 requireUnsorted(rt, c, list);
                 const qsizetype a = checkedIndex(rt, c, list, i), b = checkedIndex(rt, c, list, j);
                 list->items.swapItemsAt(a, b);
                 if (!list->objects.empty())
                     std::swap(list->objects[size_t(a)], list->objects[size_t(b)]);
                 return Value();
             }), withObject(std::move(obj), std::move(args)));
         })},
        {QStringLiteral("move"), MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().integerType(), p.types().integerType()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().voidType(), GETTER({
                 const qint64 i = c.args[1]->eval(rt).i;
                 const qint64 j = c.args[2]->eval(rt).i;
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 const qsizetype from = checkedIndex(rt, c, list, i), to = checkedIndex(rt, c, list, j);
                 if (from == to)
                     return Value();
                 requireUnsorted(rt, c, list);
                 list->items.move(from, to);
                 if (!list->objects.empty()) {
                     Value o = list->objects[size_t(from)];
                     list->objects.erase(list->objects.begin() + from);
                     // The target index counts in the array after the removal, just as QList::move
                     // does for the items. Moving 0 to 2 in a, b, c, d: the erase leaves b, c, d,
                     // and inserting at 2 gives b, c, a, d.
                     list->objects.insert(list->objects.begin() + to, o);
                 }
                 return Value();
             }), withObject(std::move(obj), std::move(args)));
         })},
        {QStringLiteral("indexof"), MEMBER({
             return stringArg(p, std::move(obj), name, p.types().integerType(), GETTER({
                 const Value s = c.args[1]->eval(rt);
                 return Value::ofInt(indexOf(liveList(rt, c, c.args[0]->eval(rt)), s.s));
             }));
         })},
        {QStringLiteral("indexofname"), MEMBER({
             return stringArg(p, std::move(obj), name, p.types().integerType(), GETTER({
                 const Value s = c.args[1]->eval(rt);
                 return Value::ofInt(indexOfName(liveList(rt, c, c.args[0]->eval(rt)), s.s));
             }));
         })},
        {QStringLiteral("find"), MEMBER({
             auto args = p.parseArguments();
             if (args.size() != 2) {
                 // Find checks its arguments by hand because the second is a variable to be
                 // written: it must be assignable and must keep its own type. At run time it
                 // receives the index of the first equal entry or else the place for inserting, so
                 // in a, c the text 'b' gives False and 1. The index is wrapped to the variable's
                 // integer type.
                 p.error(name, QStringLiteral("Falsche Anzahl von Parametern für '%1'").arg(name.text));
                 return p.errorExpr(name);
             }
             args[0] = p.coerce(std::move(args[0]), p.types().stringType());
             p.requireLValue(*args[1]);
             if (args[1]->type->kind != TKind::Integer && args[1]->type->kind != TKind::Error)
                 p.error(*args[1], QStringLiteral("Inkompatible Typen: 'Integer' erwartet, aber '%1' gefunden")
                                       .arg(p.typeName(args[1]->type)));
             return makeCall(name, p.types().booleanType(), GETTER({
                 const Value s = c.args[1]->eval(rt);
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 qsizetype pos = 0;
                 const bool found = findSorted(list, s.s, pos);
                 std::shared_ptr<HeapData> keep;
                 Value *target = c.args[2]->address(rt, &keep);
                 *target = Value::ofInt(c.args[2]->type->wrap(pos));
                 return Value::ofBool(found);
             }), withObject(std::move(obj), std::move(args)));
         })},
        {QStringLiteral("clear"), MEMBER({
             return noArgs(p, std::move(obj), name, GETTER({
                 clearList(liveList(rt, c, c.args[0]->eval(rt)));
                 return Value();
             }));
         })},
        {QStringLiteral("sort"), MEMBER({
             return noArgs(p, std::move(obj), name, GETTER({
                 sortList(liveList(rt, c, c.args[0]->eval(rt)));
                 return Value();
             }));
         })},
        {QStringLiteral("beginupdate"), MEMBER({
             return noArgs(p, std::move(obj), name, GETTER({
                 ++liveList(rt, c, c.args[0]->eval(rt))->updateCount;
                 return Value();
             }));
         })},
        {QStringLiteral("endupdate"), MEMBER({
             return noArgs(p, std::move(obj), name, GETTER({
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 if (list->updateCount > 0)
                     --list->updateCount;
                 return Value();
             }));
         })},
        {QStringLiteral("addstrings"), MEMBER({
             return listArg(p, std::move(obj), name, GETTER({
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 const Value other = c.args[1]->eval(rt);
                 const StringListData *source = liveList(rt, c, other);
                 const QStringList items = source->items; // the source may be the list itself
                 const std::vector<Value> objects = source->objects;
                 for (qsizetype i = 0; i < items.size(); ++i)
                     addToList(rt, c, list, items.at(i), objects.empty() ? nullptr : &objects[size_t(i)]);
                 return Value();
             }));
         })},
        {QStringLiteral("assign"), MEMBER({
             return listArg(p, std::move(obj), name, GETTER({
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 const Value other = c.args[1]->eval(rt);
                 const StringListData *source = liveList(rt, c, other);
                 if (source == list)
                     return Value();
                 list->delimiter = source->delimiter;
                 list->quoteChar = source->quoteChar;
                 list->strictDelimiter = source->strictDelimiter;
                 list->nameValueSeparator = source->nameValueSeparator;
                 const QStringList items = source->items;
                 const std::vector<Value> objects = source->objects;
                 clearList(list);
                 for (qsizetype i = 0; i < items.size(); ++i)
                     addToList(rt, c, list, items.at(i), objects.empty() ? nullptr : &objects[size_t(i)]);
                 return Value();
             }));
         })},
        {QStringLiteral("loadfromfile"), MEMBER({
             return stringArg(p, std::move(obj), name, p.types().voidType(), GETTER({
                 const Value path = c.args[1]->eval(rt);
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 QFile f(path.s);
                 if (!f.open(QIODevice::ReadOnly))
                     rt.fail(c, QStringLiteral("Die Datei '%1' kann nicht geöffnet werden").arg(path.s), "EFOpenError");
                 if (f.size() > rt.limits().maxStringLength)
                     rt.fail(c, QStringLiteral("Die Datei '%1' ist zu groß").arg(path.s), "EReadError");
                 const QByteArray bytes = f.readAll();
                 if (f.error() != QFileDevice::NoError)
                     rt.fail(c, QStringLiteral("Die Datei '%1' kann nicht gelesen werden").arg(path.s), "EReadError");
                 setItems(rt, c, list, splitLines(decodeText(bytes)));
                 return Value();
             }));
         })},
        {QStringLiteral("savetofile"), MEMBER({
             return stringArg(p, std::move(obj), name, p.types().voidType(), GETTER({
                 const Value path = c.args[1]->eval(rt);
                 const StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 rt.checkLength(c, joinedLength(list->items));
                 // Written whole or not at all: a failed save leaves the old file.
                 QSaveFile f(path.s);
                 const QByteArray bytes = joinLines(list->items).toUtf8();
                 if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
                     rt.fail(c, QStringLiteral("Die Datei '%1' kann nicht geschrieben werden").arg(path.s),
                             "EFCreateError");
                 return Value();
             }));
         })},
        {QStringLiteral("loadfromstream"), MEMBER({
             return streamArg(p, std::move(obj), name, GETTER({
                 StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 StreamData *s = liveObject<StreamData>(rt, c, c.args[1]->eval(rt));
                 setItems(rt, c, list, splitLines(decodeText(streamRead(rt, c, *s, streamSize(*s)))));
                 return Value();
             }));
         })},
        {QStringLiteral("savetostream"), MEMBER({
             return streamArg(p, std::move(obj), name, GETTER({
                 const StringListData *list = liveList(rt, c, c.args[0]->eval(rt));
                 StreamData *s = liveObject<StreamData>(rt, c, c.args[1]->eval(rt));
                 rt.checkLength(c, joinedLength(list->items));
                 streamWrite(rt, c, *s, joinLines(list->items).toUtf8());
                 return Value();
             }));
         })},
    };
    return table;
}

#undef MEMBER
#undef GETTER
#undef SETTER

} // namespace

// An unknown name gives null, which leaves the error message to the caller. The name must already
// be in lower case.
MemberParser stringListMember(const QString &lower)
{
    return members().value(lower, nullptr);
}

// Handles List[i], where no property name is given. The index arrives parsed and must be an
// integer expression, as the getter and setter read its integer field.
ExprPtr stringListDefaultIndex(Parser &p, ExprPtr object, ExprPtr index, const Token &at)
{
    return stringsProperty(p, std::move(object), std::move(index), at);
}

} // namespace zvpascal
