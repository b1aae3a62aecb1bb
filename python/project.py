# SPDX-License-Identifier: MIT
"""Build of the xaquorvs module against the indicator libraries of this
repository's CMake build (the widget's library and the layers under it).

The libraries, their include directories and definitions are read from the
file xaquorvs-python.json that every CMake build of this repository writes.
XAQUORVS_BUILD_DIR names an existing build to use (absolute, or relative to
the repository's top directory); without it, the library is built in
build/python of the repository. Either way the library target (xaquorvs, with
the layers it links) is brought up to date first.
"""

import json
import os
import shutil
import subprocess

import PyQt6
from pyqtbuild import PyQtProject
from sipbuild import Option, UserException


class XaQuorvsProject(PyQtProject):

    def apply_user_defaults(self, tool):
        # Debian installs Qt 6's qmake as qmake6 (qmake may be Qt 5's).
        if self.builder.qmake is None:
            self.builder.qmake = (shutil.which('qmake6')
                                  or '/usr/lib/qt6/bin/qmake')
        # The .sip files of PyQt6 itself, for %Import.
        self.sip_include_dirs.append(
            os.path.join(os.path.dirname(PyQt6.__file__), 'bindings'))
        super().apply_user_defaults(tool)

    def update(self, tool):
        super().update(tool)
        if tool not in Option.BUILD_TOOLS:
            return
        library = self._built_library()
        bindings = self.bindings['xaquorvs']
        bindings.include_dirs.extend(d for d in library['include_dirs'] if d)
        bindings.define_macros.extend(d for d in library['defines'] if d)
        # The full paths, after the module's own objects and from the top
        # layer down, pick exactly this build's libraries whether they are
        # static or shared.
        paths = library['libraries']
        bindings.builder_settings.append('LIBS += {}'.format(' '.join(paths)))
        if library['type'] == 'SHARED_LIBRARY':
            for directory in sorted({os.path.dirname(p) for p in paths}):
                bindings.builder_settings.append(
                    'QMAKE_RPATHDIR += {}'.format(directory))

    def _built_library(self):
        repository = os.path.dirname(self.root_dir)
        build_dir = os.environ.get('XAQUORVS_BUILD_DIR')
        if build_dir:
            build_dir = os.path.join(repository, build_dir)
        else:
            build_dir = os.path.join(repository, 'build', 'python')
            self._run(['cmake', '-S', repository, '-B', build_dir,
                       '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
                       '-DBUILD_SHARED_LIBS=OFF',
                       '-DXAQUORVS_BUILD_TESTS=OFF',
                       '-DXAQUORVS_BUILD_DEMO=OFF',
                       '-DXAQUORVS_BUILD_DESIGNER_PLUGIN=OFF'])
        description = os.path.join(build_dir, 'xaquorvs-python.json')
        if not os.path.isfile(description):
            raise UserException(
                "{} is not a configured CMake build of XaQuorvs (no "
                "xaquorvs-python.json)".format(build_dir))
        self._run(['cmake', '--build', build_dir, '--target', 'xaquorvs'])
        with open(description, encoding='utf-8') as f:
            return json.load(f)

    def _run(self, command):
        self.progress(' '.join(command))
        try:
            subprocess.run(command, check=True,
                           stdout=None if self.verbose else subprocess.DEVNULL)
        except (OSError, subprocess.CalledProcessError) as e:
            raise UserException('building the library failed: {}'.format(e))
