// TStream, TFileStream, TMemoryStream and TStringStream. File errors raise
// EFOpenError, EFCreateError, EReadError or EWriteError with a German text.
#include "streams.h"

#include "builtin_support.h"

#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

namespace zvpascal {

// Gives scripts their stream objects, all kept in one StreamData that works either on an open
// QFile or on a byte array with its own position. While a script is parsed, parseStreamCreate and
// the parsers found through streamMember build call and property nodes. When it runs, their
// getters and setters fetch the object with liveStream, and streamRead, streamWrite and streamSeek
// choose the storage by whether a file is set. Reading and writing share one position, so a script
// has to seek back before it reads what it has just written. Code after rt.fail counts on that
// call not returning.
qint64 streamSize(const StreamData &s)
{
    return s.file ? s.file->size() : s.bytes.size();
}

// For a memory stream the result can exceed streamSize, because streamSeek accepts places beyond
// the end.
qint64 streamPosition(const StreamData &s)
{
    return s.file ? s.file->pos() : s.pos;
}

// Takes an absolute position; Seek has already added its origin, so with size 10, origin 2 and
// offset -3 it asks for 7. Beyond the end of a memory stream, reading gives nothing and the next
// write fills the gap.
void streamSeek(Runtime &rt, const Node &at, StreamData &s, qint64 pos)
{
    if (pos < 0)
        rt.fail(at, QStringLiteral("Ungültige Stream-Position %1").arg(pos), "EStreamError");
    if (s.file) {
        if (!s.file->seek(pos))
            rt.fail(at, QStringLiteral("Ungültige Stream-Position %1").arg(pos), "EStreamError");
        return;
    }
    s.pos = pos;
}

// Returns fewer bytes than asked for when the end comes first; callers that need them all compare
// sizes, as CopyFrom does. With 10 bytes in memory, position 8 and count 5, it takes min(5, 2) = 2
// bytes and moves to 10.
QByteArray streamRead(Runtime &rt, const Node &at, StreamData &s, qint64 count)
{
    if (count <= 0)
        return {};
    if (s.file) {
        // After a seek the file position may lie behind the end, which would make the difference
        // negative, so the rest is held at 0.
        const qint64 rest = std::max<qint64>(0, s.file->size() - s.file->pos());
        QByteArray r = s.file->read(std::min(count, std::min(rest, rt.limits().maxStringLength)));
        // An empty result can mean the end of the file or a failed read; the error state tells
        // them apart.
        if (s.file->error() != QFileDevice::NoError)
            rt.fail(at, QStringLiteral("Fehler beim Lesen der Datei '%1'").arg(s.file->fileName()), "EReadError");
        return r;
    }
    if (s.pos >= s.bytes.size())
        return {};
    const qint64 n = std::min(count, qint64(s.bytes.size()) - s.pos);
    QByteArray r = s.bytes.mid(qsizetype(s.pos), qsizetype(n));
    s.pos += n;
    return r;
}

// Overwrites from the current position on and lengthens the stream only where the data reaches
// past its end. With 3 bytes in memory, position 5 and 2 bytes to write, end is 7: the array grows
// to 7, offsets 3 and 4 become zero and the data lands at 5 and 6. The length limit applies to
// memory streams only.
void streamWrite(Runtime &rt, const Node &at, StreamData &s, const QByteArray &bytes)
{
    if (s.file) {
        if (s.file->write(bytes) != bytes.size())
            rt.fail(at, QStringLiteral("Fehler beim Schreiben der Datei '%1'").arg(s.file->fileName()), "EWriteError");
        return;
    }
    const qint64 end = s.pos + bytes.size();
    if (end > rt.limits().maxStringLength)
        rt.fail(at, QStringLiteral("Der Stream ist zu groß"), "EWriteError");
    if (end > s.bytes.size())
        s.bytes.resize(qsizetype(end), '\0'); // a gap after a seek beyond the end is filled with zeros
    std::copy(bytes.begin(), bytes.end(), s.bytes.begin() + s.pos);
    s.pos = end;
}

// Tries the most certain evidence first: a byte order mark decides at once, then the bytes must
// pass as UTF-8, and Latin-1 comes last because it has a character for every byte and cannot fail.
// The bytes 47 72 FC DF 65 are not UTF-8, since FC cannot start a sequence, and so become "Grüße".
QString decodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // hasError says something only after decode has gone through the bytes, hence the text is
    // built first and dropped if it fails.
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

namespace {

StreamData *liveStream(Runtime &rt, const Node &at, const Value &v)
{
    return liveObject<StreamData>(rt, at, v);
}

// Keeps the low byte of each UTF-16 unit, so the result has exactly one byte per unit. U+00FC
// gives FC; U+20AC lies outside Latin-1 and gives AC.
QByteArray latin1Bytes(const QString &s)
{
    QByteArray b(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        b[i] = char(s.at(i).unicode() & 0xFF);
    return b;
}

// Read and Write take a String, or a character of one ("S[1]") to start there.
struct BufferArg {
    ExprPtr string; // the String expression
    ExprPtr start;  // the 1-based start, or null for 1
};

// Takes "S[3]" apart into the String S and the start 3, so that Read and Write can run on over the
// following characters instead of touching one. Other expressions are coerced to String and leave
// start null, for which readWrite puts in its default. Read passes writable, since the String
// itself gets assigned.
BufferArg bufferArg(Parser &p, ExprPtr e, bool writable)
{
    BufferArg b;
    if (auto *ch = dynamic_cast<IndexString *>(e.get())) {
        b.string = std::move(ch->base);
        b.start = std::move(ch->index);
    } else {
        b.string = p.coerce(std::move(e), p.types().stringType());
    }
    if (writable)
        p.requireLValue(*b.string);
    return b;
}

// The macros are variadic because the bodies contain commas, which the preprocessor would
// otherwise take as separators between arguments.
#define MEMBER(...) [](Parser & p, ExprPtr obj, const Token &name) -> ExprPtr __VA_ARGS__
#define GETTER(...) [](Runtime & rt, const BuiltinCall &c) -> Value __VA_ARGS__
#define SETTER(...) [](Runtime & rt, const Node &at, const Value &obj, const Value *index, const Value &v) __VA_ARGS__

// Read(Buffer, Count) and Write(Buffer, Count): args are object, buffer string, count, start.
ExprPtr readWrite(Parser &p, ExprPtr obj, const Token &name, bool read)
{
    // The count is checked by hand and the buffer left uncoerced, because bufferArg still has to
    // recognise an indexed character in it.
    auto args = p.parseArguments();
    if (args.size() != 2) {
        p.error(name, QStringLiteral("Falsche Anzahl von Parametern für '%1'").arg(name.text));
        return p.errorExpr(name);
    }
    BufferArg b = bufferArg(p, std::move(args[0]), read);
    std::vector<ExprPtr> list;
    list.push_back(std::move(b.string));
    list.push_back(p.coerce(std::move(args[1]), p.types().int64Type()));
    // The default start differs: 0 tells Read to replace the whole String, 1 lets Write begin at
    // the first character. With S = 'abcdef' and enough data, Read(S, 2) leaves two characters,
    // whereas Read(S[1], 2) overwrites two and keeps 'cdef'.
    list.push_back(b.start ? std::move(b.start) : p.literal(name, Value::ofInt(read ? 0 : 1), p.types().integerType()));
    // Both branches are lambdas without captures and so convert to one function pointer type,
    // which the conditional needs. For Read(S[3], 2) with S = 'abcdef' and the bytes XY, first is
    // 2 and S becomes 'abXYef'; a shorter S is padded with blanks. The length check precedes the
    // read, so a refused length leaves the stream position alone. Write returns 0 instead of
    // raising when the start is outside the text or the count is not positive.
    auto fn = read ? GETTER({
        const qint64 count = c.args[2]->eval(rt).i;
        const qint64 start = c.args[3]->eval(rt).i; // 0: the whole String becomes what was read
        StreamData *s = liveStream(rt, c, c.args[0]->eval(rt));
        if (start < 0)
            rt.fail(c, QStringLiteral("Index %1 außerhalb des gültigen Bereichs").arg(start), "ERangeError");
        const qint64 first = std::max<qint64>(start, 1) - 1;
        rt.checkLength(c, first + count);
        const QByteArray bytes = streamRead(rt, c, *s, count);
        std::shared_ptr<HeapData> keep;
        Value *target = c.args[1]->address(rt, &keep);
        QString text = start == 0 ? QString() : target->s;
        if (text.size() < first + bytes.size())
            text.resize(qsizetype(first + bytes.size()), QChar(u' '));
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[qsizetype(first) + i] = QChar(char16_t(uchar(bytes.at(i))));
        *target = Value::ofStr(std::move(text));
        return Value::ofInt(bytes.size());
    })
                     : GETTER({
        const Value buffer = c.args[1]->eval(rt);
        const qint64 count = c.args[2]->eval(rt).i;
        const qint64 start = c.args[3]->eval(rt).i; // 1-based
        StreamData *s = liveStream(rt, c, c.args[0]->eval(rt));
        const QString text = buffer.text();
        if (start < 1 || count <= 0 || start > text.size())
            return Value::ofInt(0);
        const QByteArray bytes = latin1Bytes(text.mid(qsizetype(start - 1), qsizetype(std::min<qint64>(count, text.size()))));
        streamWrite(rt, c, *s, bytes);
        return Value::ofInt(bytes.size());
    });
    return makeCall(name, p.types().integerType(), fn, withObject(std::move(obj), std::move(list)));
}

// Members that only some stream classes have name the class they need.
struct StreamMember {
    MemberParser parse;
    const char *cls; // lower-case class name, or null for every stream
};

// Keys are lower case, and lookups must be too. A parser is called with the member's name already
// consumed. DataString, Clear, LoadFromFile and SaveToFile work on bytes directly, which a file
// stream does not use, so the class named with them has to be checked before the parser is used.
const QHash<QString, StreamMember> &members()
{
    static const QHash<QString, StreamMember> table = {
        {QStringLiteral("read"), {MEMBER({ return readWrite(p, std::move(obj), name, true); }), nullptr}},
        {QStringLiteral("write"), {MEMBER({ return readWrite(p, std::move(obj), name, false); }), nullptr}},
        {QStringLiteral("seek"), {MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().int64Type(), p.types().integerType()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().int64Type(), GETTER({
                 const qint64 offset = c.args[1]->eval(rt).i;
                 const qint64 origin = c.args[2]->eval(rt).i;
                 StreamData *s = liveStream(rt, c, c.args[0]->eval(rt));
                 const qint64 base = origin == 1 ? streamPosition(*s) : origin == 2 ? streamSize(*s) : 0;
                 streamSeek(rt, c, *s, base + offset);
                 return Value::ofInt(streamPosition(*s));
             }), withObject(std::move(obj), std::move(args)));
         }), nullptr}},
        {QStringLiteral("position"), {MEMBER({
             return makeProperty(name, p.types().int64Type(),
                 GETTER({ return Value::ofInt(streamPosition(*liveStream(rt, c, c.args[0]->eval(rt)))); }),
                 SETTER({
                     (void)index;
                     streamSeek(rt, at, *liveStream(rt, at, obj), v.i);
                 }),
                 std::move(obj), nullptr);
         }), nullptr}},
        {QStringLiteral("size"), {MEMBER({
             return makeProperty(name, p.types().int64Type(),
                 GETTER({ return Value::ofInt(streamSize(*liveStream(rt, c, c.args[0]->eval(rt)))); }),
                 SETTER({
                     (void)index;
                     StreamData *s = liveStream(rt, at, obj);
                     if (v.i < 0 || v.i > rt.limits().maxStringLength)
                         rt.fail(at, QStringLiteral("Ungültige Stream-Größe %1").arg(v.i), "EStreamError");
                     if (s->file) {
                         // In the memory case after this block, growing appends zeros and
                         // shrinking pulls the position back to the new end: from 10 bytes to 4
                         // with position 7, it becomes 4.
                         if (!s->file->resize(v.i))
                             rt.fail(at, QStringLiteral("Fehler beim Schreiben der Datei '%1'").arg(s->file->fileName()),
                                     "EWriteError");
                         return;
                     }
                     s->bytes.resize(qsizetype(v.i), '\0');
                     s->pos = std::min(s->pos, v.i);
                 }),
                 std::move(obj), nullptr);
         }), nullptr}},
        {QStringLiteral("copyfrom"), {MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().streamType(), p.types().int64Type()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().int64Type(), GETTER({
                 StreamData *target = liveStream(rt, c, c.args[0]->eval(rt));
                 StreamData *source = liveStream(rt, c, c.args[1]->eval(rt));
                 qint64 count = c.args[2]->eval(rt).i;
                 if (count == 0) { // the whole source from its start
                     // Without going back to the start, a source that has been read or written
                     // before would yield fewer bytes than its size and raise EReadError below.
                     streamSeek(rt, c, *source, 0);
                     count = streamSize(*source);
                 }
                 const QByteArray bytes = streamRead(rt, c, *source, count);
                 if (bytes.size() < count)
                     rt.fail(c, QStringLiteral("Stream-Lesefehler"), "EReadError");
                 streamWrite(rt, c, *target, bytes);
                 return Value::ofInt(bytes.size());
             }), withObject(std::move(obj), std::move(args)));
         }), nullptr}},
        {QStringLiteral("datastring"), {MEMBER({
             p.parseArguments();
             return makeCall(name, p.types().stringType(), GETTER({
                 const StreamData *s = liveStream(rt, c, c.args[0]->eval(rt));
                 return Value::ofStr(QString::fromUtf8(s->bytes));
             }), withObject(std::move(obj), {}));
         }), "tstringstream"}},
        {QStringLiteral("readstring"), {MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().int64Type()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().stringType(), GETTER({
                 const qint64 count = c.args[1]->eval(rt).i;
                 StreamData *s = liveStream(rt, c, c.args[0]->eval(rt));
                 return Value::ofStr(QString::fromUtf8(streamRead(rt, c, *s, count)));
             }), withObject(std::move(obj), std::move(args)));
         }), "tstringstream"}},
        {QStringLiteral("writestring"), {MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().stringType()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().voidType(), GETTER({
                 const Value text = c.args[1]->eval(rt);
                 StreamData *s = liveStream(rt, c, c.args[0]->eval(rt));
                 streamWrite(rt, c, *s, text.s.toUtf8());
                 return Value();
             }), withObject(std::move(obj), std::move(args)));
         }), "tstringstream"}},
        {QStringLiteral("clear"), {MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().voidType(), GETTER({
                 StreamData *s = liveStream(rt, c, c.args[0]->eval(rt));
                 s->bytes.clear();
                 s->pos = 0;
                 return Value();
             }), withObject(std::move(obj), {}));
         }), "tmemorystream"}},
        {QStringLiteral("loadfromfile"), {MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().stringType()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().voidType(), GETTER({
                 const Value path = c.args[1]->eval(rt);
                 StreamData *s = liveStream(rt, c, c.args[0]->eval(rt));
                 QFile f(path.s);
                 if (!f.open(QIODevice::ReadOnly))
                     rt.fail(c, QStringLiteral("Die Datei '%1' kann nicht geöffnet werden").arg(path.s), "EFOpenError");
                 if (f.size() > rt.limits().maxStringLength)
                     rt.fail(c, QStringLiteral("Die Datei '%1' ist zu groß").arg(path.s), "EReadError");
                 s->bytes = f.readAll();
                 s->pos = 0;
                 return Value();
             }), withObject(std::move(obj), std::move(args)));
         }), "tmemorystream"}},
        {QStringLiteral("savetofile"), {MEMBER({
             auto args = p.parseArguments();
             if (!memberArgs(p, name, args, {p.types().stringType()}))
                 return p.errorExpr(name);
             return makeCall(name, p.types().voidType(), GETTER({
                 const Value path = c.args[1]->eval(rt);
                 const StreamData *s = liveStream(rt, c, c.args[0]->eval(rt));
                 QSaveFile f(path.s);
                 if (!f.open(QIODevice::WriteOnly) || f.write(s->bytes) != s->bytes.size() || !f.commit())
                     rt.fail(c, QStringLiteral("Die Datei '%1' kann nicht geschrieben werden").arg(path.s),
                             "EFCreateError");
                 return Value();
             }), withObject(std::move(obj), std::move(args)));
         }), "tmemorystream"}},
    };
    return table;
}

// Starts as a memory stream at position 0; the getter for TFileStream sets the file afterwards.
// The class name is stored because one C++ type stands for all the stream classes of a script.
std::shared_ptr<StreamData> newStream(const Type *cls)
{
    auto s = std::make_shared<StreamData>();
    s->cls = cls->name;
    return s;
}

Value objectValue(std::shared_ptr<HeapData> data)
{
    Value v;
    v.kind = VKind::Object;
    v.ref = std::move(data);
    return v;
}

} // namespace

// Null means that no stream has such a member. The class is not checked here; that takes a call to
// streamMemberClass.
MemberParser streamMember(const QString &lower)
{
    const auto it = members().constFind(lower);
    return it == members().constEnd() ? nullptr : it->parse;
}

// Where a member belongs to one stream class only, the class it needs.
const char *streamMemberClass(const QString &lower)
{
    // Null has two meanings, an unknown name or a member of every stream, so it is conclusive only
    // for names that streamMember knows.
    const auto it = members().constFind(lower);
    return it == members().constEnd() ? nullptr : it->cls;
}

// Chooses the constructor by class at parse time, but creates the object and opens the file only
// when the node runs, so a missing file is an exception in the script and not a parse error. The
// getters cannot capture cls and read it back from the node's type.
ExprPtr parseStreamCreate(Parser &p, const Type *cls, const Token &at, const Token &member)
{
    if (member.lower != QLatin1String("create") || cls->parent == nullptr) { // TStream itself is abstract
        p.error(member, QStringLiteral("Unbekannter Bezeichner '%1'").arg(member.text));
        // The arguments are still consumed, so that parsing goes on behind them and one mistake
        // does not bring further errors.
        p.parseArguments();
        return p.errorExpr(member);
    }
    auto args = p.parseArguments();
    const QString lower = cls->name.toLower();
    if (lower == QLatin1String("tfilestream")) {
        if (!memberArgs(p, member, args, {p.types().stringType(), p.types().integerType()}))
            return p.errorExpr(member);
        // If the bits FF00 are all set, the file is created or emptied, whatever the low bits say.
        // Otherwise the lowest two bits decide: 1 and 2 open for reading and writing, 0 and 3 for
        // reading only, so mode 0x0012 opens for both. ExistingOnly is needed there, since QFile
        // would create a missing file in ReadWrite mode instead of failing with EFOpenError.
        auto c = makeCall(at, cls, GETTER({
            const Value path = c.args[0]->eval(rt);
            const qint64 mode = c.args[1]->eval(rt).i;
            auto s = newStream(c.type);
            s->file = std::make_unique<QFile>(path.s);
            const bool create = (mode & 0xFF00) == 0xFF00;
            const qint64 access = mode & 3;
            QIODevice::OpenMode how = QIODevice::ReadOnly;
            if (create)
                how = QIODevice::ReadWrite | QIODevice::Truncate;
            else if (access == 1 || access == 2)
                how = QIODevice::ReadWrite | QIODevice::ExistingOnly;
            if (!s->file->open(how)) {
                if (create)
                    rt.fail(c, QStringLiteral("Die Datei '%1' kann nicht erstellt werden").arg(path.s), "EFCreateError");
                rt.fail(c, QStringLiteral("Die Datei '%1' kann nicht geöffnet werden").arg(path.s), "EFOpenError");
            }
            return objectValue(std::move(s));
        }), std::move(args));
        return c;
    }
    if (lower == QLatin1String("tstringstream")) {
        if (!memberArgs(p, member, args, {p.types().stringType()}, 0))
            return p.errorExpr(member);
        // An omitted text becomes a literal, so the getter can always evaluate args[0].
        if (args.empty())
            args.push_back(p.literal(at, Value::ofStr(QString()), p.types().stringType()));
        // The text is stored as UTF-8 with the position at 0: Size counts bytes, so 'ü' gives 2,
        // and a WriteString right after Create overwrites from the start.
        return makeCall(at, cls, GETTER({
            auto s = newStream(c.type);
            s->bytes = c.args[0]->eval(rt).s.toUtf8();
            return objectValue(std::move(s));
        }), std::move(args));
    }
    if (!memberArgs(p, member, args, {}))
        return p.errorExpr(member);
    return makeCall(at, cls, GETTER({
        (void)rt;
        return objectValue(newStream(c.type));
    }), {});
}

#undef MEMBER
#undef GETTER
#undef SETTER

} // namespace zvpascal
