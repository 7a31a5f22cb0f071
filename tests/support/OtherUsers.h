#pragma once

#include <sys/types.h>

#include <QString>
#include <functional>

// The user and group `nobody`, who owns nothing the tests make.
constexpr uid_t kNobody = 65534;

// Makes a symbolic link at `link` to `target` that belongs to `owner`, as if that user had
// left it there. Needs root; false when the system refuses.
bool PlantLink(const QString& link, const QString& target, uid_t owner);

// In a forked child: gives up root for the user nobody, for good. False when the system
// refuses.
bool BecomeNobody();

// Runs `body` in a forked child, as nobody when `asNobody` (which needs root), and returns the
// text it hands back; a child that could not become nobody or did not end by itself hands
// back a text that says so.
QString RunInChild(bool asNobody, const std::function<QString()>& body);
