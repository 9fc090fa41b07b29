#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace servicetests
{
/** A small HTTP/1.1 server on a free port of 127.0.0.1 (or of the private network's address, in
    a test that made one) for the web and newsfeed tests. Each connection gets one request; a
    handler decides what goes back. Runs on its own thread. */
class TestHttpServer
{
public:
    struct Request
    {
        juce::String method;
        juce::String path;
        juce::StringPairArray headers; // keys compared ignoring case
        juce::MemoryBlock body;
        juce::MemoryBlock raw;         // every byte received before the handler ran
    };

    /** The handler's view of the connection. */
    class Connection
    {
    public:
        virtual ~Connection() = default;

        /** Sends bytes; false when the client has gone. */
        virtual bool send (const void* data, size_t size) = 0;
        bool send (const juce::String& text) { return send (text.toRawUTF8(), text.getNumBytesAsUTF8()); }

        /** True once the server is stopping or the client closed its end. */
        virtual bool isFinished() = 0;
    };

    using Handler = std::function<void (const Request&, Connection&)>;

    explicit TestHttpServer (Handler handler, const juce::String& bindAddress = "127.0.0.1");
    ~TestHttpServer();

    int getPort() const;
    juce::String getBaseUrl() const; // "http://<bind address>:<port>"

    std::vector<Request> getRequests() const;
    bool waitForRequests (size_t count, int timeoutMs = 20000) const;

    //==============================================================================
    /** Answers with the status, a Content-Type and the body (Content-Length set). */
    static Handler reply (int status, const juce::String& contentType, const juce::String& body,
                          const juce::StringPairArray& extraHeaders = {});

    /** Reads the request and then sends nothing until the client gives up. */
    static Handler hang();

    /** Sends headers announcing a large body, then a few bytes every pauseMs for as long as the
        client listens: fast enough never to look stalled, slow enough never to finish. */
    static Handler trickle (int pauseMs = 20);

    /** A free port on 127.0.0.1 that nothing listens on. */
    static int unusedPort();

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace servicetests
