// The WebDAV answers' XML: namespaces however prefixed, CDATA and entities, refusals of what is
// no document, and the addresses hrefs name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sync/CalDav.h"
#include "sync/DavXml.h"

namespace rilo {
namespace {

TEST(DavXml, MultistatusWithAnyPrefixesCdataAndEntities) {
    const std::string body =
        "<?xml version=\"1.0\"?>\n<!-- a comment -->\n"
        "<multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
        "<response><href> /cal/a%20b.ics </href><propstat><prop><getetag>\"e&amp;1\"</getetag>"
        "<C:calendar-data><![CDATA[BEGIN:VCALENDAR\r\n<x>&]]></C:calendar-data></prop>"
        "<status>HTTP/1.1 200 OK</status></propstat>"
        "<propstat><prop><displayname/></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>"
        "<x:response xmlns:x=\"DAV:\"><x:href>/cal/b.ics</x:href><x:status>HTTP/1.1 404 Not Found</x:status></x:response>"
        "<response><href>/cal/c.ics</href><propstat><prop><getetag>&#x4E2D;&#20013;</getetag></prop>"
        "<status>HTTP/1.1 200 OK</status></propstat></response>"
        "</multistatus>";
    std::vector<DavResponse> responses;
    std::string error;
    ASSERT_TRUE(ParseMultistatus(body, &responses, &error)) << error;
    ASSERT_EQ(responses.size(), 3u);
    EXPECT_EQ(responses[0].href, "/cal/a%20b.ics");
    EXPECT_EQ(responses[0].PropText(kDavNs, "getetag"), "\"e&1\"");
    ASSERT_NE(responses[0].Prop(kCalDavNs, "calendar-data"), nullptr);
    EXPECT_EQ(responses[0].Prop(kCalDavNs, "calendar-data")->text, "BEGIN:VCALENDAR\r\n<x>&");
    EXPECT_EQ(responses[0].Prop(kDavNs, "displayname"), nullptr);  // came with 404
    EXPECT_EQ(responses[1].status, 404);
    EXPECT_TRUE(responses[1].props.empty());
    EXPECT_EQ(responses[2].PropText(kDavNs, "getetag"), "\xE4\xB8\xAD\xE4\xB8\xAD");
}

TEST(DavXml, WhatIsNoDocumentIsRefused) {
    std::string deep;
    for (int i = 0; i <= kMaxXmlDepth; ++i) deep += "<a>";
    for (int i = 0; i <= kMaxXmlDepth; ++i) deep += "</a>";
    const std::vector<std::string> bad = {
        "",
        "<d:multistatus xmlns:d=\"DAV:\">",
        "<d:multistatus xmlns:d=\"DAV:\"></d:response>",
        "<q:multistatus></q:multistatus>",
        "<!DOCTYPE x [<!ENTITY a \"b\">]><x>&a;</x>",
        "<x>&bogus;</x>",
        "<x>&#0;</x>",
        "<x a=\"1\"b=\"2\"/>",
        "<x></x><y/>",
        "<x><![CDATA[open</x>",
        deep,
    };
    for (const std::string& text : bad) {
        XmlElement root;
        std::string error;
        EXPECT_FALSE(ParseXml(text, &root, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
    std::vector<DavResponse> responses;
    std::string error;
    EXPECT_FALSE(ParseMultistatus("<propfind xmlns=\"DAV:\"/>", &responses, &error));
    EXPECT_EQ(error, "the answer is not a WebDAV multistatus");
}

TEST(DavXml, AttributesAndStatusLines) {
    XmlElement root;
    std::string error;
    ASSERT_TRUE(ParseXml("<c:comp xmlns:c=\"urn:ietf:params:xml:ns:caldav\" name='VEVENT' x:y=\"z\" xmlns:x=\"u\"/>",
                         &root, &error)) << error;
    EXPECT_EQ(root.ns, kCalDavNs);
    EXPECT_EQ(root.Attribute("name"), "VEVENT");
    EXPECT_EQ(root.Attribute("y"), "");
    EXPECT_EQ(StatusLineCode("HTTP/1.1 207 Multi-Status"), 207);
    EXPECT_EQ(StatusLineCode("HTTP/1.1 20"), 0);
    EXPECT_EQ(StatusLineCode("207"), 0);
}

TEST(DavAddresses, HrefsResolveAgainstTheirBase) {
    struct Case { const char* base; const char* href; const char* url; };
    const Case cases[] = {
        {"http://h:5232/dav/cal/", "/other/x.ics", "http://h:5232/other/x.ics"},
        {"http://h:5232/dav/cal/", "x.ics", "http://h:5232/dav/cal/x.ics"},
        {"http://h/dav/principal", "home/", "http://h/dav/home/"},
        {"https://h/a/", "https://g/b/", "https://g/b/"},
        {"http://h", "c/", "http://h/c/"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveHref(c.base, c.href), c.url) << c.base << " + " << c.href;
    EXPECT_EQ(HrefKey("http://h:1/a%20b/c%2Fd.ics"), "/a b/c/d.ics");
    EXPECT_EQ(HrefKey("/a%2"), "/a%2");
    EXPECT_EQ(UrlOrigin("ftp://h/x"), "");
    EXPECT_EQ(UrlOrigin("http://h:8/x/y"), "http://h:8");
    EXPECT_EQ(AsCollection("http://h/c"), "http://h/c/");
}

}  // namespace
}  // namespace rilo
