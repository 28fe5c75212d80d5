#pragma once

// The browser build's GL: the program's calls that the emulation lacks or
// gets wrong go to platform/web/gl_fixes.h instead. Included by
// platform/gl.h after the system's headers.

#include "platform/web/gl_fixes.h"

#define glBegin webBegin
#define glEnd webEnd
#define glVertex2i webVertex2i
#define glVertex3f webVertex3f
#define glVertex3fv webVertex3fv
#define glNormal3f webNormal3f
#define glNormal3fv webNormal3fv
#define glTexCoord2f webTexCoord2f
#define glTexCoord2i webTexCoord2i
#define glTexCoord2fv webTexCoord2fv
#define glColor3f webColor3f
#define glColor4f webColor4f
#define glTranslatef webTranslatef
#define glRotatef webRotatef
#define glScalef webScalef
#define glPolygonMode webPolygonMode
#define glGenLists webGenLists
#define glDeleteLists webDeleteLists
#define glNewList webNewList
#define glEndList webEndList
#define glListBase webListBase
#define glCallList webCallList
#define glCallLists webCallLists
#define glTexParameteri webTexParameteri
#define glTexImage2D webTexImage2D
#define glCopyTexImage2D webCopyTexImage2D
#define glHint webHint
#define glMaterialfv webMaterialfv
#define glMaterialf webMaterialf
#define gluLookAt webLookAt
#define gluBuild2DMipmaps webBuild2DMipmaps
